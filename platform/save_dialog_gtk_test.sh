#!/usr/bin/env bash
# Drives the real GTK save dialog on a virtual display: accepting the proposed name, typing a
# name without an extension and one with, and cancelling. Run as: save_dialog_gtk_test.sh PROBE
# (inside tests/window/with_xvfb.sh, see platform/CMakeLists.txt).
set -euo pipefail
probe=$1
work=$(mktemp -d)
export GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0 NO_AT_BRIDGE=1
mkdir -p "$work/exports"

"$probe" 4 "$work/exports" "A-17 - Villa.xlsx" "Excel Workbook" xlsx >"$work/out" 2>"$work/err" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/err" >&2; exit 1; }

# Waits for the probe's next dialog window (answer number $1), sends the keys, waits for the
# answer line and checks it against $2. The dialog answered before may still be on screen for a
# moment on a busy machine, so windows already answered are passed over, and a window that goes
# away before it takes the focus is looked for again.
answered=" "
answer() {
  local number=$1 expected=$2
  shift 2
  local window=""
  for _ in $(seq 1 600); do
    window=""
    for candidate in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      [[ "$answered" == *" $candidate "* ]] || { window=$candidate; break; }
    done
    if [ -n "$window" ]; then
      sleep 0.3
      xdotool windowfocus --sync "$window" 2>/dev/null && break
      window=""
    fi
    sleep 0.1
  done
  [ -n "$window" ] || fail "no dialog window for answer $number"
  answered+="$window "
  "$@"
  for _ in $(seq 1 600); do
    [ "$(wc -l <"$work/out")" -ge "$number" ] && break
    sleep 0.1
  done
  local got
  got=$(sed -n "${number}p" "$work/out")
  [ "$got" = "$expected" ] || fail "answer $number: expected '$expected', got '$got'"
}

type_name() { xdotool key ctrl+a && xdotool type --delay 20 "$1" && xdotool key Return; }

answer 1 "$work/exports/A-17 - Villa.xlsx" xdotool key Return
answer 2 "$work/exports/typed name.xlsx" type_name "typed name"
answer 3 "$work/exports/book.xls" type_name "book.xls"
answer 4 "cancelled" xdotool key Escape
wait "$pid"
echo "ok"
