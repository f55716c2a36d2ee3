#!/usr/bin/env bash
# Runs a command on a private Xvfb screen (1920 x 1080, 24 bits) inside its own D-Bus session
# and, where the machine allows one, a network of its own (private_network.sh). Xvfb picks a
# free display itself (-displayfd), so several of these can start at once.
set -uo pipefail
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"
# Xvfb has no GPU, only Mesa's software GL, in which WebKit's GPU painting threads now and then
# crash the web process (SkiaGPUWorker in swrast_dri.so); painting on the CPU avoids it.
export WEBKIT_SKIA_ENABLE_CPU_RENDERING=1
# The D-Bus session listens in this folder instead of /tmp, so that its socket stays among the
# test's private files.
sed -e "s|<listen>unix:tmpdir=/tmp</listen>|<listen>unix:dir=$work</listen>|" \
    -e 's|<includedir>session.d</includedir>|<includedir>/usr/share/dbus-1/session.d</includedir>|' \
    /usr/share/dbus-1/session.conf >"$work/session.conf"
# The X server stays in the machine's network, where its display number is its own; the command
# and its D-Bus session go into a network of their own and reach the screen by its socket file.
"$(dirname "$0")/private_network.sh" dbus-run-session --config-file="$work/session.conf" -- "$@"
