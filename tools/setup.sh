#!/usr/bin/env bash
# Installs every Debian package that the build and the tests need, then checks that the
# Node.js found is one that the front end's tools support. Idempotent, asks nothing, and
# quiet when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libfmt-dev
  libcurl4-openssl-dev libssl-dev openssl libzip-dev libbrotli-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  xvfb xauth xdotool x11-utils procps iproute2 util-linux dbus dbus-x11 imagemagick
  nodejs npm chromium
  python3 python3-openpyxl qpdf poppler-utils unzip libreoffice-calc-nogui
  libsimdjson-dev libxlsxwriter-dev
  libfontconfig-dev libharfbuzz-dev libfribidi-dev fonts-dejavu-core fonts-wqy-microhei
  # The core libraries built for arm64 (tools/arm64-toolchain.cmake), their tests run by qemu.
  g++-aarch64-linux-gnu qemu-user pkgconf:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libfmt-dev:arm64 libsqlite3-dev:arm64 libfontconfig-dev:arm64 libbrotli-dev:arm64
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

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing ${#missing[@]} Debian packages and what they need: ${missing[*]}"
  echo "A first install takes several minutes (up to a quarter of an hour on a fresh system)."
  # The arm64 libraries install beside the machine's own (multiarch).
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
  fi
  # sudo drops the environment, so the front end is set inside it; -q keeps apt's one line
  # per step and leaves out the progress bars that need a terminal.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# ui/package.json names the oldest Node.js that every locked front-end package supports.
oldest=$(sed -n 's/^ *"node": *"[^0-9]*\([0-9][0-9]*\.[0-9][0-9]*\).*/\1/p' ui/package.json)
found=$(node --version 2>/dev/null || true)
if [ -z "$found" ] || [ "$(printf '%s\n%s\n' "$oldest" "${found#v}" | sort -V | head -n 1)" != "$oldest" ]; then
  echo "Node.js $oldest or newer is needed; found ${found:-none}" >&2
  exit 1
fi
