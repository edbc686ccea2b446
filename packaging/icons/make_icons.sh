#!/usr/bin/env bash
# Makes the hicolor theme's icons. The 16 and 24 pixel ones are drawn for their size, pixel by
# pixel, in the XPM files beside this script (one letter a pixel: R red, g grey, G green, B blue,
# "." transparent), since the program icon scaled down that far is a blur. The larger sizes come
# from the program icon (ui/icon/tsuzurion.png, 32 x 32), scaled by whole pixels where they can
# be, and the SVG has one square per opaque pixel of it, so that every size shows the same drawing.
# Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
source=../../ui/icon/tsuzurion.png
name=org.tsuzurion.tsuzurion
png_options=(-strip -define png:exclude-chunks=date,time)
for size in 16 24; do
  convert "$name-$size.xpm" "${png_options[@]}" "$name-$size.png"
done
for size in 32 48 64 128 256; do
  convert "$source" -filter point -resize "${size}x${size}" "${png_options[@]}" "$name-$size.png"
done
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32" shape-rendering="crispEdges">'
  convert "$source" -depth 8 txt:- | awk '
    NR > 1 {
      split($1, at, /[,:]/); colour = substr($3, 1, 7); alpha = substr($3, 8, 2)
      if (alpha != "00") printf "<rect x=\"%d\" y=\"%d\" width=\"1\" height=\"1\" fill=\"%s\"/>\n", at[1], at[2], colour
    }'
  echo '</svg>'
} >"$name.svg"
