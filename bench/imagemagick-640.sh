#!/usr/bin/env bash
# The 640 wall sheet of each picture built with ImageMagick alone, as someone without Quillane
# would script it: the picture perspective-distorted into the two slanted side walls and the three
# flat walls of the 168 x 352 sheet, flattened onto black.
# IM_DISTORT_OPTIONS adds distort settings (for instance "-filter point" to skip area resampling).
# Usage: bench/imagemagick-640.sh OUT_DIR PICTURE...
set -euo pipefail
out=$1
shift
mkdir -p "$out"
# Destination corners of each quad: top-left, top-right, bottom-right, bottom-left.
quads=(
  "0,0 82,100 82,120 0,216"       # left slanted wall
  "86,100 168,0 168,216 86,120"   # right slanted wall
  "52,215 164,215 164,349 52,349" # flat wall E
  "2,215 50,215 50,273 2,273"     # flat wall H
  "2,275 18,275 18,294 2,294"     # flat wall J
)
for picture in "$@"; do
  read -r w h < <(identify -format '%w %h\n' "$picture")
  layers=()
  for quad in "${quads[@]}"; do
    read -r tl tr br bl <<<"$quad"
    # shellcheck disable=SC2206
    layers+=("(" "$picture" -alpha set -virtual-pixel transparent -mattecolor none ${IM_DISTORT_OPTIONS:-}
             -define distort:viewport=168x352+0+0
             -distort Perspective "0,0 $tl  $w,0 $tr  $w,$h $br  0,$h $bl" ")")
  done
  name=$(basename "${picture%.*}")
  convert -size 168x352 xc:black "${layers[@]}" -background black -flatten -alpha off "$out/${name}_640.png"
done
