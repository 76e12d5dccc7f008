#!/usr/bin/env bash
# Benchmarks of `quillane render` on 50 pictures of 512 x 512 (not run by ./test):
#  (a) bench_RenderBatch: the three PNG sheets of every picture (format 3, classic-4x5, deep-6x7),
#      drawn off-screen, in sheets per
#      second, beside the floor of the same work without drawing (decode 50, encode 150 sheets);
#  (b) hyperfine: the whole command against a plain ImageMagick script that builds each 640 sheet
#      by perspective-distorting the picture into the five quads (bench/imagemagick-640.sh).
# Usage: bench/render-batch.sh [hyperfine options...]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/release-build.sh
build_release quillane bench_RenderBatch

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=$bench_build/bench-pictures
if [ "$(ls "$pictures"/*.png 2>/dev/null | wc -l)" != 50 ]; then
  mkdir -p "$pictures"
  for i in $(seq -w 1 50); do
    convert -seed "$i" -size 512x512 plasma:fractal -depth 8 "$pictures/wall$i.png"
  done
fi

echo "== (a) drawing vs the codec floor, one thread"
QUILLANE_BENCH_PICTURES=$pictures "$bench_build/bench/bench_RenderBatch" --benchmark_min_time=1

echo "== (b) the whole command vs an ImageMagick script, 640 sheets"
exe=$bench_build/quillane
all=("$pictures"/*.png)
# The script as written plainly: ImageMagick's default (area-resampling) distort takes ~10 s of CPU
# per picture, so it runs once on the first five pictures only.
hyperfine --runs 1 "$@" \
  -n "imagemagick, 5 pictures" "bench/imagemagick-640.sh '$work/im5' ${all[*]:0:5}" \
  -n "quillane render -r 640 -j 1, 5 pictures" "$exe render -q -r 640 -j 1 -o '$work/q5' ${all[*]:0:5}"
# The script tuned with point sampling, on all fifty.
hyperfine --warmup 1 --runs 3 "$@" \
  -n "imagemagick -filter point" "IM_DISTORT_OPTIONS='-filter point' bench/imagemagick-640.sh '$work/im' ${all[*]}" \
  -n "quillane render -r 640 -j 1" "$exe render -q -r 640 -j 1 -o '$work/q1' ${all[*]}" \
  -n "quillane render -r 640" "$exe render -q -r 640 -o '$work/q' ${all[*]}" \
  -n "quillane render (all three)" "$exe render -q -o '$work/q3' ${all[*]}"
