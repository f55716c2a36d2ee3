#!/bin/sh
# Draws the RUDI wordmark (light grey on transparent, 1055 x 265, 8-bit RGBA) from plain
# geometry, so the picture does not depend on the fonts of the machine: the letters are
# painted white on black as a coverage mask, which then becomes the alpha of the grey.
set -eu
cd "$(dirname "$0")"
convert -size 1055x265 xc:'#E2E2E4' \
  \( -size 1055x265 xc:black \
     -fill none -stroke white -strokewidth 46 -draw "stroke-linejoin miter" \
     -draw "path 'M 63 235 L 63 53 L 170 53 A 52 52 0 0 1 170 157 L 63 157'" \
     -draw "path 'M 673 53 L 770 53 A 76 79.5 0 0 1 770 212 L 673 212 Z'" \
     -stroke none -fill white \
     -draw "polygon 132,157 190,157 250,235 192,235" \
     -draw "rectangle 345,30 550,149" -draw "ellipse 447.5,149 102.5,86 0,180" \
     -draw "rectangle 969,30 1015,235" \
     -fill black \
     -draw "rectangle 391,0 504,149" -draw "ellipse 447.5,149 56.5,40 0,180" \
  \) -alpha off -compose CopyOpacity -composite \
  -define png:color-type=6 -define png:bit-depth=8 -define png:exclude-chunks=date,time \
  -strip rudi-logo-white.png
