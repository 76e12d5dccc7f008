#!/usr/bin/env bash
# The wall view on short screens: a netbook's 1024 x 600 and an 800 x 600 screen, each a virtual
# display of its own (under the window manager when the GUI tests run under one). The window is
# fitted to the screen, shorter than the 800 and 1024 sheets; each sheet, chosen in the Resolution
# menu, must show whole, scaled down in proportion, never cut: its drawing matches the sheet
# `quillane render` writes, scaled by the factor that fits it into the drawing area. The
# Resolution menu offers every resolution, as the configuration asks, and a save is the sheet's
# full size all the same.
# Usage: short-screens.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)

if [ -n "${SHORT_SCREEN:-}" ]; then
  # On the short screen's own display.
  work=$2
  cd "$work/program"
  ./quillane "$work/wall.png" >"$work/program-$SHORT_SCREEN.log" 2>&1 &
  pid=$!
  trap 'kill -9 "$pid" 2>/dev/null || true' EXIT
  main=
  # Generous: the program starts with several other tests running beside it.
  deadline=$((SECONDS + 45))
  until main=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Quillane Created By' 2>/dev/null | head -n 1) &&
    [ -n "$main" ]; do
    if [ $SECONDS -ge $deadline ]; then
      echo "FAIL $SHORT_SCREEN: the main window did not appear; the program $(kill -0 "$pid" 2>/dev/null && echo 'still runs' || echo 'has ended'), and said:"
      cat "$work/program-$SHORT_SCREEN.log"
      exit 1
    fi
    sleep 0.1
  done
  sleep 1
  # Resolution menu, by keyboard: its items are Quick Save For All, then one a resolution.
  position=0
  for resolution in 640 800 1024; do
    position=$((position + 1))
    xdotool windowfocus --sync "$main"
    xdotool key alt+r sleep 0.3
    for _ in $(seq "$position"); do xdotool key Down sleep 0.05; done
    xdotool key Return sleep 0.6
    import -window "$main" "$work/shot-$SHORT_SCREEN-$resolution.png"
  done
  # A quick save from the short screen.
  xdotool windowfocus --sync "$main" keydown q sleep 0.15 keyup q
  deadline=$((SECONDS + 20))
  until [ -s Data/1024/walls1.bmp ]; do
    [ $SECONDS -lt $deadline ] || { echo "FAIL $SHORT_SCREEN: Q wrote no sheets"; exit 1; }
    sleep 0.1
  done
  sleep 0.5
  for resolution in 640 800 1024; do mv "Data/$resolution/walls1.bmp" "$work/saved-$SHORT_SCREEN-$resolution.bmp"; done
  xdotool windowfocus --sync "$main" keydown Escape sleep 0.15 keyup Escape
  timeout 20 tail --pid="$pid" -f /dev/null
  exit 0
fi

work=$(mktemp -d)
# The program keeps its recent pictures in the configuration folder: this run keeps its own.
export XDG_CONFIG_HOME="$work/config"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir "$work/program"
cp "$build/quillane" "$work/program/"
cp -rL "$build/Data" "$build/data" "$work/program/"
convert -size 64x64 pattern:bricks -fill '#9c4a2a' -opaque white -fill '#e0d2b4' -opaque black -depth 8 "PNG24:$work/wall.png"
"$build/quillane" render -q -f png -o "$work/rendered" "$work/wall.png"
"$build/quillane" render -q -f bmp -o "$work/rendered" "$work/wall.png"

# "W H X Y" of what is not background (black) in an image, offset by the crop given.
content() { convert "$1" ${2:+-crop "$2" +repage} -fuzz 3% -format '%[fx:w] %[fx:h] %@' info: | tr 'x+' '  '; }

# Runs a command on a virtual display of the screen's size, its number chosen by the server itself
# (-displayfd): a number picked beforehand can be taken by another test starting a display at the
# same moment, and the program then finds no display at all. The server does not reset when its
# last client leaves (-noreset), which would refuse the next one for that moment.
on_own_display() {
  local screen=$1
  shift
  local number=$work/display-$screen
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$number" 2>"$work/xvfb-$screen.log" &
  local server=$!
  local deadline=$((SECONDS + 30))
  until [ -s "$number" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
      cat "$work/xvfb-$screen.log" >&2
      kill "$server" 2>/dev/null || true
      return 1
    fi
    sleep 0.1
  done
  local status=0
  env SHORT_SCREEN="$screen" DISPLAY=":$(tr -dc 0-9 <"$number")" "$@" || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  return $status
}

with_manager=()
[ -n "${QUILLANE_TEST_WINDOW_MANAGER:-}" ] &&
  with_manager=("$source/scripts/with-window-manager.sh" "$QUILLANE_TEST_WINDOW_MANAGER")
for screen in 1024x600 800x600; do
  on_own_display "$screen" "${with_manager[@]}" "$0" "$build" "$work" || fail "on $screen the program did not go through"
  for resolution in 640 800 1024; do
    shot=$work/shot-$screen-$resolution.png
    [ -s "$shot" ] || fail "no picture of the $resolution sheet on $screen"
    read -r winW winH _ <<<"$(identify -format '%w %h %x' "$shot")"
    # The drawing area starts below the menu bar: the first black row at the window's right edge.
    top=$(convert "$shot" -crop "1x${winH}+$((winW - 3))+0" +repage txt:- |
      awk -F'[,:]' '/#000000/ && !found { print $2; found = 1 }')
    [ -n "$top" ] || fail "no drawing area found on $screen"
    read -r sheetW sheetH refW refH refX refY <<<"$(content "$work/rendered/wall_$resolution.png")"
    read -r _ _ onW onH onX onY <<<"$(content "$shot" "${winW}x$((winH - top))+0+$top")"
    areaH=$((winH - top))
    echo "$screen, $resolution sheet: drawing area ${winW}x$areaH, sheet's picture ${onW}x$onH at $onX,$onY"
    awk -v aw="$winW" -v ah="$areaH" -v sw="$sheetW" -v sh="$sheetH" \
      -v rw="$refW" -v rh="$refH" -v rx="$refX" -v ry="$refY" -v ow="$onW" -v oh="$onH" -v ox="$onX" -v oy="$onY" '
      function abs(v) { return v < 0 ? -v : v }
      BEGIN {
        s = 1; if (aw / sw < s) s = aw / sw; if (ah / sh < s) s = ah / sh
        # The sheet stands on the drawing area'"'"'s bottom-left corner, scaled by s.
        bottom = ah - s * (sh - ry - rh)
        bad = abs(ow - s * rw) > 2 || abs(oh - s * rh) > 2 || abs(ox - s * rx) > 2 || abs(oy + oh - bottom) > 2
        if (bad) printf "expected %.0fx%.0f at %.0f,%.0f (scale %.3f)\n", s * rw, s * rh, s * rx, bottom - s * rh, s
        exit bad
      }' || fail "the $resolution sheet on $screen is not shown whole"
    cmp -s "$work/saved-$screen-$resolution.bmp" "$work/rendered/wall_$resolution.bmp" ||
      fail "the $resolution sheet quick-saved on $screen differs from the rendered one"
  done
done
echo "every sheet showed whole on both short screens"
