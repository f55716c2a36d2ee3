#!/usr/bin/env bash
# Builds RUDI Quote for the local development backend, starts that backend on 127.0.0.1, then
# the window. Closing the window stops the backend again.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8765
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DRUDI_API_BASE_URL="http://127.0.0.1:$port/api" >/dev/null
cmake --build build --target rudi-quote

# The backend keeps its users and quotes here from one start to the next. Its administrator
# gets a random temporary password at the first start; the first sign-in replaces it.
state=build/dev-backend
mkdir -p "$state"
seed="$state/admin-seed.json"
if [ ! -f "$seed" ]; then
  (umask 077 && /usr/bin/python3 - "$seed" <<'PY'
import json, secrets, sys
admin = {"username": "admin", "display_name": "RUDI Admin", "email": "admin@rudi.example",
         "role": "admin", "temporary_password": "Temp-" + secrets.token_urlsafe(12)}
with open(sys.argv[1], "w", encoding="utf-8") as out:
    json.dump({"users": [admin]}, out, indent=2)
PY
  )
fi

/usr/bin/python3 tests/backend/server.py --state-dir "$state" --port "$port" --seed "$seed" \
  >"$state/ready" 2>"$state/server.log" &
backend=$!
trap 'kill "$backend" 2>/dev/null || true; wait "$backend" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  [ -s "$state/ready" ] && break
  kill -0 "$backend" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$state/ready" ]; then
  echo "The development backend did not start on 127.0.0.1:$port (is the port in use?):" >&2
  cat "$state/server.log" >&2
  exit 1
fi

/usr/bin/python3 - "$state/state.json" "$seed" "$port" <<'PY'
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    admin = json.load(f)["users"]["admin"]
print(f"Development backend: http://127.0.0.1:{sys.argv[3]}/api (stops when the window closes)")
if admin["must_change_password"]:
    with open(sys.argv[2], encoding="utf-8") as f:
        password = json.load(f)["users"][0]["temporary_password"]
    print(f"Sign in as admin with the temporary password {password} and choose your own.")
else:
    print("Sign in as admin with the password you chose.")
PY

# GTK's accessibility bridge looks for the desktop's accessibility bus when the window starts,
# and where there is none (a machine without at-spi2-core, a session without a desktop) it prints
# an error that reads like one of the program's. It stays off where no such bus can be found, and
# on where one is, so that assistive technologies keep working.
accessibility_bus() {
  [ -n "${AT_SPI_BUS_ADDRESS:-}" ] && return 0
  xprop -root AT_SPI_BUS 2>/dev/null | grep -q '^AT_SPI_BUS(STRING)' && return 0
  local method
  for method in ListNames ListActivatableNames; do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      "org.freedesktop.DBus.$method" 2>/dev/null | grep -q '"org.a11y.Bus"' && return 0
  done
  return 1
}
accessibility_bus || export NO_AT_BRIDGE=1

build/app/startup/rudi-quote
