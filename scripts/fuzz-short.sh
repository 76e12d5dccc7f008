#!/usr/bin/env bash
# Builds the fuzz targets (picture readers, engine profiles) with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a short while from the public corpora in tests/data.
# Exits non-zero when a run finds a crash, a leak or undefined behaviour.
# FUZZ_SECONDS sets the time per target (default 50); the GIF, WebP and TGA readers, the newest and with
# no public corpus to start from, and their frame readers get a fifth of that each, to keep the run short.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-50}
testdata=$(pwd)/tests/data
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLANE_FUZZ=ON -DQUILLANE_GUI=OFF -DQUILLANE_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_Bmp fuzz_Png fuzz_Jpeg fuzz_Gif fuzz_Webp fuzz_Tga fuzz_GifFrames fuzz_WebpFrames fuzz_BmpRunLength \
  fuzz_Profile

declare -A seeds=(
  [Bmp]="bmpsuite/g bmpsuite/q bmpsuite/b"
  [Png]="pngsuite"
  [Jpeg]="jpeg"
  [Gif]=""
  [Webp]=""
  [Tga]=""
  [GifFrames]=""
  [WebpFrames]=""
  [BmpRunLength]=""
  [Profile]=""
)
# Profiles start from the worked example of docs/profiles.md.
mkdir -p "$build/corpus/Profile"
awk '/^```toml/ {keep = 1; next} /^```/ {keep = 0} keep' docs/profiles.md >"$build/corpus/Profile/example.toml"
status=0
for format in Bmp Png Jpeg Gif Webp Tga GifFrames WebpFrames BmpRunLength Profile; do
  corpus="$build/corpus/$format"
  run_seconds=$seconds
  case $format in Gif | Webp | Tga | GifFrames | WebpFrames) run_seconds=$(((seconds + 4) / 5)) ;; esac
  mkdir -p "$corpus"
  seed_dirs=()
  for dir in ${seeds[$format]}; do
    [ -d "$testdata/$dir" ] && seed_dirs+=("$testdata/$dir")
  done
  echo "fuzz_$format: ${run_seconds}s"
  # New inputs go to the first folder; the seed folders are only read.
  if ! "$build/fuzz/fuzz_$format" "$corpus" ${seed_dirs[@]+"${seed_dirs[@]}"} -max_total_time="$run_seconds" -max_len=65536 \
      -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$build/crash-$format-" \
      >"$build/fuzz_$format.log" 2>&1; then
    echo "fuzz_$format found a problem; see $build/fuzz_$format.log" >&2
    tail -n 40 "$build/fuzz_$format.log" >&2
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz_$format.log" || true
done
exit $status
