#!/usr/bin/env bash
# Makes every icon of the window and the package from one drawing: the product word "RUDI" in
# white on a red square with rounded corners. Needs ImageMagick (convert) and python3.
# Writes icons/32x32.png, icons/128x128.png, icons/128x128@2x.png, icons/icon.icns,
# icons/icon.ico (32, 16, 24, 48, 64 and 256 pixels, in that order) and window_icon_rgba.inc
# (the 32 x 32 RGBA pixels that the program shows as its window icon).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 1024x1024 xc:none \
  -fill '#D91F32' -draw 'roundrectangle 24,24 999,999 150,150' \
  -fill white -font DejaVu-Sans-Bold -pointsize 280 -gravity center -annotate +0+10 'RUDI' \
  "PNG32:$work/master.png"

icon() { convert "$work/master.png" -resize "$1x$1" -strip "PNG32:$2"; }
icon 32 icons/32x32.png
icon 128 icons/128x128.png
icon 256 icons/128x128@2x.png
for size in 16 24 32 48 64 128 256 512 1024; do icon "$size" "$work/$size.png"; done

convert "$work/32.png" "$work/16.png" "$work/24.png" "$work/48.png" "$work/64.png" "$work/256.png" \
  -define icon:format=bmp icons/icon.ico

convert icons/32x32.png -depth 8 "RGBA:$work/window-icon.rgba"

python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
# ICNS: typed PNG elements; ic11/ic12 are 16 and 32 points at double density.
elements = [("ic11", 32), ("ic12", 64), ("ic07", 128), ("ic13", 256), ("ic08", 256),
            ("ic14", 512), ("ic09", 512), ("ic10", 1024)]
body = b""
for kind, size in elements:
    png = open(f"{work}/{size}.png", "rb").read()
    body += kind.encode() + struct.pack(">I", len(png) + 8) + png
open("icons/icon.icns", "wb").write(b"icns" + struct.pack(">I", len(body) + 8) + body)

pixels = open(f"{work}/window-icon.rgba", "rb").read()
assert len(pixels) == 32 * 32 * 4, len(pixels)
lines = ["// Made by make-icons.sh: 32 x 32 pixels, RGBA, rows top to bottom."]
for row in range(0, len(pixels), 16):
    lines.append(" ".join(f"0x{b:02x}," for b in pixels[row:row + 16]))
open("window_icon_rgba.inc", "w").write("\n".join(lines) + "\n")
PY
