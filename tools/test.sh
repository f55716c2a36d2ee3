#!/usr/bin/env bash
# Builds everything and runs every test: the full build, then the C++ unit tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUDI_SANITIZE=ON -DRUDI_DESKTOP=OFF >/dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -L unit -j "$(nproc)"
