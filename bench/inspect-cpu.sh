#!/usr/bin/env bash
# The share of one core the desktop program uses in the inspect view, left alone and while the
# sheets are dragged about with the mouse, beside the wall view left alone.
# Usage: bench/inspect-cpu.sh BUILD_DIR [SECONDS]   (on an X display, e.g. under xvfb-run)
set -euo pipefail
build=$1
seconds=${2:-10}
[ -n "${DISPLAY:-}" ] || { echo "no X display" >&2; exit 1; }
cd "$build"
./quillane >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
main=
for _ in $(seq 200); do
  main=$(xdotool search --all --onlyvisible --pid "$pid" --name "^Quillane Created" 2>/dev/null | head -n 1) && [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || { echo "the main window did not appear" >&2; exit 1; }
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# Percent of one core over $seconds while "$@" runs (or nothing happens).
measure() {
  local before after
  before=$(cpu)
  local end=$((SECONDS + seconds))
  if [ $# -gt 0 ]; then while [ $SECONDS -lt $end ]; do "$@"; done; else sleep "$seconds"; fi
  after=$(cpu)
  echo "$(( (after - before) * 100 / ticks / seconds ))%"
}
sleep 2
echo "wall view, left alone:     $(measure)"
xdotool windowfocus --sync "$main" key --delay 300 alt+v i
sleep 2
echo "inspect view, left alone:  $(measure)"
xdotool mousemove --window "$main" 400 400 mousedown 1
drag() { xdotool mousemove_relative 3 2 sleep 0.01 mousemove_relative -- -3 -2 sleep 0.01; }
echo "inspect view, dragged:     $(measure drag)"
xdotool mouseup 1
