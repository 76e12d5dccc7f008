#!/usr/bin/env bash
# The desktop program at rest and walking (not run by ./test), on its own virtual display with a
# window manager:
#  - processor use while nothing moves, as a share of one core, in the wall view, in the hallway,
#    and with the window minimised (from the process's own CPU time over a stretch of seconds);
#  - the walking pace: passes per second while the Up arrow is held, from the time the walk from
#    the start to the next event zone takes (71 passes of 0.05 from z = 0 to past z = -3.5).
# Usage: bench/idle-cpu.sh [BUILD_DIR [SECONDS]]   (default build/test, 10 s a stretch)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
seconds=${2:-10}
[ -x "$build/quillane" ] || { echo "no program at $build/quillane: build it first" >&2; exit 1; }

if [ -z "${QUILLANE_IDLE_ON_DISPLAY:-}" ]; then
  exec env QUILLANE_IDLE_ON_DISPLAY=1 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24 -noreset" \
    scripts/with-window-manager.sh openbox "$0" "$build" "$seconds"
fi

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/quillane" "$work/"
cp -rL "$build/Data" "$build/data" "$work/"

source scripts/program-windows.sh
# The walk is timed by when a window comes up: look often.
window_poll=0.01
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# The share of one core the program used over the stretch, after a second to settle.
measure() {
  sleep 1
  local before after
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  awk -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v what="$1" \
    'BEGIN { printf "%-34s %6.2f %% of a core\n", what, 100 * used / hz / s }'
}

cd "$work"
./quillane >/dev/null 2>&1 &
pid=$!
main=$(window "Quillane Created By Vellacott For Vormhallow")
measure "wall view, at rest"

xdotool windowfocus --sync "$main" key alt+v sleep 0.3 key h
welcome=$(window Welcome)
xdotool windowfocus --sync "$welcome" key Return
measure "hallway, at rest"

xdotool windowminimize --sync "$main"
measure "hallway, minimised"
xdotool windowactivate --sync "$main"

xdotool windowfocus --sync "$main"
before=$(ticks)
start=$(date +%s.%N)
xdotool keydown Up
window Crossroads >/dev/null
end=$(date +%s.%N)
after=$(ticks)
xdotool keyup Up
# The processor time the walk took tells whether a busy machine, rather than the program, held
# the pace down: 60 passes a second need less than 1000 / 60 ms of it a pass per core it can use.
awk -v s="$start" -v e="$end" -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN {
  printf "%-34s %6.1f passes a second (71 in %.2f s, %.0f %% of a core meanwhile, %.1f ms of it a pass)\n",
    "hallway, walking", 71 / (e - s), e - s, 100 * used / hz / (e - s), 1000 * used / hz / 71 }'
xdotool key Return
sleep 0.5
xdotool windowfocus --sync "$main" key Escape
timeout 20 tail --pid="$pid" -f /dev/null
pid=
