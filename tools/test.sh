#!/usr/bin/env bash
# Builds everything and runs every test: the full build, then the C++ unit tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the core libraries and their unit
# tests built for arm64 and run under qemu. Fails too when the tests left anything new in the
# home folder or in /tmp. Every stage runs even when an earlier one failed; the end names the
# stages and tests that failed, and the exit status is then 1.
set -uo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh || exit 1

failures=()
failed() { failures+=("$1"); }

# Builds the folder with the given settings. Only a first build is announced: later ones build
# what changed, and ninja lists it (or says there is no work to do). A dry run cannot tell ahead
# of time, because the source globs make it rerun CMake every time.
build() {
  local what=$1 folder=$2
  shift 2
  [ -f "$folder/build.ninja" ] || echo "Building $what (a first build takes several minutes)"
  # CMake reads its file API queries before it configures: the layer check's one is asked for
  # here, so that a first configure answers it too.
  mkdir -p "$folder/.cmake/api/v1/query" && : >"$folder/.cmake/api/v1/query/codemodel-v2"
  cmake -S . -B "$folder" -G Ninja "$@" >/dev/null || return 1
  cmake --build "$folder"
}

# Runs ctest with the given arguments and the run's temporary folder; a failure adds the stage
# and the names of its failed tests to the summary.
run_tests() {
  local stage=$1
  shift
  local log
  log=$(mktemp -p build ctest-XXXXXX.log)
  TMPDIR=$run_tmp/tests ctest "$@" --output-on-failure 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  if [ "$status" != 0 ]; then
    local names
    names=$(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9][0-9]* - \([^ ]*\) .*/\1/p' \
      "$log" | paste -sd ' ')
    failed "$stage: ${names:-ctest ended with status $status}"
  fi
  rm -f "$log"
}

# The window tests serve the port of the page's backend address. In the network of their own
# that private_network.sh gives them it is always free; in the machine's network another
# program may hold it, and the tests would fail only after the long build and test phase.
port_holder() {
  local port
  port=$(sed -n 's|^RUDI_API_BASE_URL:STRING=http://127\.0\.0\.1:\([0-9][0-9]*\)/api/\{0,1\}$|\1|p' \
    build/CMakeCache.txt)
  [ -n "$port" ] || return 0
  local listening
  listening=$(bash tests/window/private_network.sh ss -Hltnp "sport = :$port")
  [ -n "$listening" ] || return 0
  local program
  program=$(sed -n 's/.*users:(("\([^"]*\)",pid=\([0-9]*\).*/\1 (pid \2)/p' <<<"$listening" | head -n 1)
  echo "Port $port on 127.0.0.1, which the window tests serve, is taken by ${program:-another program}."
}

# The run's temporary files go into a folder of its own, so that a second test command on the
# machine takes none of them for its own leftovers: the compilers' and npm's while building
# (removed at the end), and the tests' private folders, which must be gone by then.
run_tmp=$(mktemp -d /tmp/rudi-run-XXXXXX)
trap 'rm -rf "$run_tmp"' EXIT
mkdir "$run_tmp/build" "$run_tmp/tests"
export TMPDIR=$run_tmp/build

if ! build "the application and its tests" build -DCMAKE_BUILD_TYPE=RelWithDebInfo; then
  failed "build"
else
  holder=$(port_holder)
  if [ -n "$holder" ]; then
    echo "$holder Stop it and run the tests again." >&2
    exit 1
  fi
fi

# Every path under the home folder (this checkout aside, and npm's cache, which the build of
# a test command running beside this one fills) and every entry of /tmp but the X servers'
# socket folder, which a desktop system makes at boot and the first X server makes where it is
# missing, and what running X servers and test commands hold meanwhile.
listing() {
  { find "$HOME" -xdev \( -path "$PWD" -o -path "$HOME/.npm" \) -prune -o -print 2>/dev/null || true
    find /tmp -mindepth 1 -maxdepth 1 ! -path /tmp/.X11-unix ! -name '.X*-lock' \
      ! -name 'rudi-run-*' 2>/dev/null || true; } |
    LC_ALL=C sort -u -T build
}
mkdir -p build
before=$(listing)

if [ ${#failures[@]} = 0 ]; then
  echo "Running the tests"
  run_tests "tests" --test-dir build -j "$(nproc)"
fi

if build "the unit tests under the sanitizers" build-asan -DCMAKE_BUILD_TYPE=Debug -DRUDI_SANITIZE=ON \
  -DRUDI_DESKTOP=OFF; then
  echo "Running the unit tests under the sanitizers"
  run_tests "sanitizer tests" --test-dir build-asan -L unit -j "$(nproc)"
else
  failed "sanitizer build"
fi

# The arm64 build has no SSE2, so its JSON string scans are the byte-by-byte twins.
if build "the core libraries for arm64" build-arm64 \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/arm64-toolchain.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRUDI_DESKTOP=OFF -DRUDI_CORE_ONLY=ON; then
  echo "Running the core unit tests for arm64 under qemu"
  run_tests "arm64 tests" --test-dir build-arm64 -L unit -j "$(nproc)"
else
  failed "arm64 build"
fi

left=$(comm -13 <(printf '%s\n' "$before") <(listing); find "$run_tmp/tests" -mindepth 1 -maxdepth 1)
if [ -n "$left" ]; then
  echo "The tests left these behind in the home folder or /tmp:" >&2
  printf '%s\n' "$left" >&2
  failed "left-behind check"
fi

if [ ${#failures[@]} != 0 ]; then
  echo >&2
  echo "Failed:" >&2
  printf '  %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "Every test passed."
