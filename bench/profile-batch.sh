#!/usr/bin/env bash
# Baking against its floor, a batch on every core (bench_ProfileBatch): for format 3 and two camera
# profiles, the sheets of three resolutions baked from each picture and written as PNG, beside
# decoding the same pictures and encoding the same sheets alone. Prints each profile's times and
# the ratios to the floor, by wall clock and by CPU time (user + system of the process; the steadier
# on a busy machine), for warm threads and for the whole batch (contexts made, first drawings
# compiled), and the drawing of the three sheets alone on one thread. Not run by ./test.
# Usage: bench/profile-batch.sh [benchmark options...]   (e.g. --benchmark_repetitions=3)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/release-build.sh
build_release bench_ProfileBatch >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench_build/bench/bench_ProfileBatch" --benchmark_min_time=3 --benchmark_out="$work/times.json" \
  --benchmark_out_format=json "$@" >&2
python3 - "$work/times.json" <<'PY'
import collections, json, sys
runs = collections.defaultdict(list)
drawing = collections.defaultdict(list)
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "aggregate":
        continue
    what = b["run_name"].split("/")
    if what[0] == "Draw":
        drawing[b["label"]].append(b["cpu_time"])
        continue
    kind = what[0] if what[0] == "Floor" else ("Bake (whole batch)" if what[2] == "1" else "Bake (warm)")
    runs[(b["label"], kind)].append((b["real_time"], b["cpu_time"]))
# The median of the repetitions.
times = {key: tuple(sorted(t[i] for t in values)[len(values) // 2] for i in (0, 1)) for key, values in runs.items()}
for profile in dict.fromkeys(p for p, _ in times):
    floor = times[(profile, "Floor")]
    print(f"{profile}")
    print(f"  {'Floor':20} wall {floor[0]:8.0f} ms  cpu {floor[1]:8.0f} ms")
    for kind in ("Bake (warm)", "Bake (whole batch)"):
        if (profile, kind) in times:
            wall, cpu = times[(profile, kind)]
            print(f"  {kind:20} wall {wall:8.0f} ms  cpu {cpu:8.0f} ms   "
                  f"ratio: wall {wall / floor[0]:.2f}x  cpu {cpu / floor[1]:.2f}x")
    if drawing[profile]:
        print(f"  {'drawing alone':20} cpu {sorted(drawing[profile])[len(drawing[profile]) // 2]:8.1f} ms "
              "for the three sheets of one picture, on one thread")
PY
