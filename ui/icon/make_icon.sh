#!/usr/bin/env bash
# Draws the program icon, 32 x 32 in the standard 16-colour palette on a transparent ground:
# a red 亜 upper left, a grey あ in the middle, a green arrow down and to the right lower left
# and a blue A lower right. Needs ImageMagick and the IPA Gothic and Liberation fonts.
set -euo pipefail
cd "$(dirname "$0")"
gothic=$(fc-match -f '%{file}' 'IPAGothic')
sans=$(fc-match -f '%{file}' 'Liberation Sans:bold')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The 16 colours of the standard palette; the result is mapped onto them with no dithering.
convert -size 16x1 xc:none \
  -fill '#000000' -draw 'point 0,0'  -fill '#800000' -draw 'point 1,0' \
  -fill '#008000' -draw 'point 2,0'  -fill '#808000' -draw 'point 3,0' \
  -fill '#000080' -draw 'point 4,0'  -fill '#800080' -draw 'point 5,0' \
  -fill '#008080' -draw 'point 6,0'  -fill '#C0C0C0' -draw 'point 7,0' \
  -fill '#808080' -draw 'point 8,0'  -fill '#FF0000' -draw 'point 9,0' \
  -fill '#00FF00' -draw 'point 10,0' -fill '#FFFF00' -draw 'point 11,0' \
  -fill '#0000FF' -draw 'point 12,0' -fill '#FF00FF' -draw 'point 13,0' \
  -fill '#00FFFF' -draw 'point 14,0' -fill '#FFFFFF' -draw 'point 15,0' \
  "$work/palette.png"

convert -size 32x32 xc:none +antialias \
  -font "$gothic" -pointsize 17 -fill '#FF0000' -annotate +0+15 '亜' \
  -font "$gothic" -pointsize 15 -fill '#808080' -annotate +9+23 'あ' \
  -stroke '#008000' -strokewidth 2 -draw 'line 2,19 11,28' -stroke none \
  -fill '#008000' -draw 'polygon 13,30 6,29 12,23' \
  -font "$sans" -pointsize 15 -fill '#0000FF' -annotate +20+31 'A' \
  -dither None -remap "$work/palette.png" -transparent '#000000' \
  -define png:color-type=3 -define png:bit-depth=4 PNG8:tsuzurion.png
