#!/usr/bin/env bash
# Resident memory of the desktop program over a long sitting: after the first picture opened,
# then after 19 more opens and 1,000 passes in each view (the loop runs at 60 passes a second).
# Needs an X display (run under xvfb-run) and a built program.
# Usage: scripts/measure-open-memory.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
build=$(realpath "${1:-build/release}")
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT

mkdir "$work/program"
cp "$build/quillane" "$work/program/"
cp -rL "$build/Data" "$build/data" "$work/program/"
convert -size 64x64 pattern:bricks -scale 800% -depth 8 "PNG24:$work/a.png"
convert -size 64x64 pattern:hexagons -scale 800% -depth 8 "PNG24:$work/b.png"

rss_kib() { echo $(( $(cut -d' ' -f2 "/proc/$pid/statm") * $(getconf PAGESIZE) / 1024 )); }
source "$(dirname "$0")/program-windows.sh"
focused() { until [ "$(xdotool getwindowfocus)" = "$1" ]; do sleep 0.05; done; }
gone() { while xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" >/dev/null 2>&1; do sleep 0.05; done; }
open_picture() {
  xdotool windowfocus --sync "$main"
  xdotool keydown o
  focused "$(window Open)"
  xdotool keyup o
  xdotool key ctrl+a
  xdotool type --delay 5 "$1"
  xdotool key Return
  gone Open
}

cd "$work/program"
./quillane &
pid=$!
main=$(window "Quillane Created By Vellacott For Vormhallow")
echo "at start:                   $(rss_kib) KiB"
open_picture "$work/a.png"
sleep 0.5
first=$(rss_kib)
echo "after the first open:       $first KiB"
for i in $(seq 2 20); do
  if [ $((i % 2)) -eq 0 ]; then open_picture "$work/b.png"; else open_picture "$work/a.png"; fi
done
echo "after 20 opens:             $(rss_kib) KiB"
sleep 17
echo "after 1,000 wall passes:    $(rss_kib) KiB"
xdotool windowfocus --sync "$main"
xdotool key alt+v
sleep 0.2
xdotool key h
focused "$(window Welcome)"
xdotool key Return
gone Welcome
xdotool windowfocus --sync "$main"
xdotool keydown Left
sleep 17
xdotool keyup Left
last=$(rss_kib)
echo "after 1,000 hallway passes: $last KiB"
echo "ratio to the first open:    $(awk -v a="$last" -v b="$first" 'BEGIN { printf "%.2f", a / b }')"
xdotool windowfocus --sync "$main"
xdotool keydown Escape sleep 0.2 keyup Escape
wait "$pid"
pid=
