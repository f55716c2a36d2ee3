#!/usr/bin/env bash
# Runs a command in a network of its own where the machine allows one: a loopback device and
# nothing else, so the port of the page's backend address is free there whatever listens on it
# outside (a development backend of tools/start.sh, another test run). Where no network
# namespace can be made (a container that forbids it), the command runs in the machine's own.
set -uo pipefail
export PATH="$PATH:/usr/sbin:/sbin"
for flags in "--net" "--net --map-root-user"; do
  # shellcheck disable=SC2086 # the flags are words
  if unshare $flags true 2>/dev/null; then
    exec unshare $flags -- /bin/sh -c 'ip link set lo up && exec "$@"' sh "$@"
  fi
done
exec "$@"
