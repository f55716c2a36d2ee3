#!/usr/bin/env bash
# Installs every Debian package that the build and the tests need. Idempotent, and quiet
# when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libfmt-dev
  libcurl4-openssl-dev libssl-dev openssl libzip-dev libbrotli-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  xvfb xauth xdotool x11-utils procps dbus dbus-x11 imagemagick
  nodejs npm chromium
  python3 python3-openpyxl qpdf poppler-utils unzip
  libsimdjson-dev libxlsxwriter-dev
)

# Names that installed packages provide count as installed (Node.js from NodeSource provides npm).
provided=" $(dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | sed -n 's/^install ok installed|//p' |
  sed 's/([^)]*)//g' | tr ',\n' '  ') "
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" &&
     [[ "$provided" != *" $p "* ]]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
