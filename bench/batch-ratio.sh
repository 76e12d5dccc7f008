#!/usr/bin/env bash
# The batch ratio: `quillane render -r 640` of twelve 512 x 512 PNG pictures against
# bench/imagemagick-640.sh making the same twelve 640 sheets, each timed with hyperfine (mean of
# the runs). Prints both commands' wall-clock and CPU (user + system) times and the ratios; the
# CPU ratio is the steadier one on a busy machine. Not run by ./test.
# IM_DISTORT_OPTIONS is handed to the script (see bench/imagemagick-640.sh).
# Usage: bench/batch-ratio.sh [RUNS]   (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
# QUILLANE_EXE measures a program already built (a build folder of the tests, an installation).
source bench/release-build.sh
choose_program

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq -w 1 12); do
  convert -seed "$i" -size 512x512 plasma:fractal -depth 8 "$work/wall$i.png"
done
pictures=("$work"/wall*.png)

hyperfine --runs "$runs" --export-json "$work/times.json" \
  -n imagemagick "bench/imagemagick-640.sh '$work/im' ${pictures[*]}" \
  -n quillane "$exe render -q -r 640 -o '$work/q' ${pictures[*]}" >&2
python3 - "$work/times.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
im, q = results["imagemagick"], results["quillane"]
for name, r in (("imagemagick", im), ("quillane", q)):
    print(f"{name:12} wall {r['mean']:.3f} s  cpu {r['user'] + r['system']:.3f} s")
print(f"ratio: wall {im['mean'] / q['mean']:.1f}x  cpu {(im['user'] + im['system']) / (q['user'] + q['system']):.1f}x")
PY
