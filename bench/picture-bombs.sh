#!/usr/bin/env bash
# Time and peak memory of `quillane render` refusing each picture bomb of
# scripts/make-picture-bombs.py (each declares 16384 x 16384 pixels in a few kilobytes, or frames
# that together are billions of pixels, or a frame larger than its canvas), beside a
# real 24-megapixel photo-sized picture under the budget, which still renders. Every refusal should
# take well under 1 s and 100 MB, the figures of a render that has nothing to draw. Not run by ./test.
# Usage: bench/picture-bombs.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# QUILLANE_EXE measures a program already built (a build folder of the tests, an installation).
source bench/release-build.sh
choose_program

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/make-picture-bombs.py "$work"
convert -size 6000x4000 gradient:navy-tan -depth 8 "$work/photo-6000x4000.jpg"

measure() {  # NAME, then the arguments of `quillane render`
  local name=$1
  shift
  local status=0
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$exe" render -q -r 640 -o "$work/out" "$@" >"$work/said" 2>&1 || status=$?
  # The last line: /usr/bin/time says first when the command failed.
  read -r seconds user system kilobytes < <(tail -n 1 "$work/time")
  printf '%-34s %6.2f s %6.2f s %7d MB  exit %d  %s\n' "$name" "$seconds" "$(echo "$user + $system" | bc)" \
    $((kilobytes / 1024)) "$status" \
    "$(head -c 160 "$work/said" | head -n 1)"
}

bombs=(rle8.bmp rle4.bmp one-bit.png comment-padded.jpg text-padded.png frames.gif frame-outside.gif)
# Written only where Pillow is installed.
[ -f "$work/frames.webp" ] && bombs+=(frames.webp)
printf '%-34s %8s %8s %10s\n' picture wall cpu 'peak RSS'
for bomb in "${bombs[@]}"; do
  measure "$bomb" "$work/$bomb"
done
# The readers' own limits, past the budget: the run-length files and the padded files are refused by
# what their data holds. (The 1-bit PNG is a valid picture: past the budget it would be decoded.)
for bomb in rle8.bmp rle4.bmp comment-padded.jpg text-padded.png; do
  measure "$bomb --max-pixels" --max-pixels 268435456 "$work/$bomb"
done
measure "all at once" "${bombs[@]/#/$work/}"
# A small picture padded to 3 GB (a sparse file): only its first bytes and its data are read, so it
# costs what the picture does, not what the file's size says.
cp "$work/photo-6000x4000.jpg" "$work/padded.jpg"
truncate -s 3G "$work/padded.jpg"
measure "photo padded to 3 GB" "$work/padded.jpg"
measure "photo-6000x4000.jpg" "$work/photo-6000x4000.jpg"
