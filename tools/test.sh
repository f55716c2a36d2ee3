#!/usr/bin/env bash
# Builds everything and runs every test: the full build, then the C++ unit tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer. Fails too when the tests left
# anything new in the home folder or in /tmp.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

echo "Building (a first build takes several minutes)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

# Every path under the home folder (this checkout aside) and every entry of /tmp but the X
# server's socket folder, which a desktop system makes at boot and the first X server makes
# where it is missing.
listing() {
  { find "$HOME" -xdev -path "$PWD" -prune -o -print 2>/dev/null || true
    find /tmp -mindepth 1 -maxdepth 1 ! -path /tmp/.X11-unix 2>/dev/null || true; } |
    LC_ALL=C sort -u -T build
}
before=$(listing)

echo "Running the tests"
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "Building and running the unit tests under the sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUDI_SANITIZE=ON -DRUDI_DESKTOP=OFF >/dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -L unit -j "$(nproc)"

left=$(comm -13 <(printf '%s\n' "$before") <(listing))
if [ -n "$left" ]; then
  echo "The tests left these behind in the home folder or /tmp:" >&2
  printf '%s\n' "$left" >&2
  exit 1
fi
