#!/usr/bin/env bash
# Renders the same sheets with two builds of quillane and compares every file's SHA-256, to show
# that a change to the code leaves saved sheets byte for byte as they were.
#
#   scripts/compare-sheets.sh OLD_QUILLANE NEW_QUILLANE [WORK_FOLDER]
#
# Settings covered: every filter, lighting and blending combination in every format; every
# background colour and every light colour, with blending off and on; JPEG qualities from 0 to 100.
# Each run renders all three resolutions of three pictures (the bundled wall, a small PNG, a JPEG
# of odd size, so padded rows are covered). Exit status 0 when every file is identical.
set -euo pipefail

old=$(realpath "$1")
new=$(realpath "$2")
work=$(realpath -m "${3:-$(mktemp -d)}")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
pictures=("$source_dir/Data/wall2.bmp" "$source_dir/tests/data/pngsuite/basn2c08.png"
          "$source_dir/tests/data/jpeg/jpg-size-33x33.jpg")
colours=(black blue dark-blue dark-green dark-red gray green mustard pink purple red white yellow)

runs=()
for format in bmp jpg png; do
  for filter in 0 1 2 3; do
    for lighting in on off; do
      for blending in off on; do
        runs+=("-f $format --filter $filter --lighting $lighting --blending $blending")
      done
    done
  done
done
for colour in "${colours[@]}"; do
  for blending in off on; do
    runs+=("--background $colour --blending $blending" "--light $colour --blending $blending")
  done
done
for quality in 0 1 50 100; do runs+=("-f jpg --quality $quality"); done

mkdir -p "$work"
for build in old new; do
  binary=${!build}
  for i in "${!runs[@]}"; do
    # The settings are words of their own on purpose.
    # shellcheck disable=SC2086
    "$binary" render -q -j 2 -o "$work/$build/$i" ${runs[$i]} "${pictures[@]}"
  done
  (cd "$work/$build" && find . -type f | sort | xargs sha256sum) > "$work/$build.sha256"
done

files=$(wc -l < "$work/old.sha256")
if diff "$work/old.sha256" "$work/new.sha256"; then
  echo "identical: $files sheets from ${#runs[@]} setting combinations ($work)"
else
  echo "DIFFERENT: see the lines above ($work)"
  exit 1
fi
