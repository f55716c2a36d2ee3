#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the checkout differs from what clang-format makes
# of it with the checkout's .clang-format. Files not yet committed count too; ignored ones do not.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
