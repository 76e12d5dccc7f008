#!/usr/bin/env bash
# A user's whole sitting with the real program on the X display (Xvfb under ./test): open a picture
# and save a sheet through the dialogs, quick save, walk the hallway into an event zone, read the
# help, and leave with Escape. Checks every file written against `quillane render` of the same
# picture (also those saved from the inspect view with its guides shown), and takes screenshots
# of the wall view, the inspect view and the hallway.
# Usage: sitting.sh BUILD_DIR SCREENSHOT_DIR
set -euo pipefail
build=$1
shots=$2
if [ -z "${DISPLAY:-}" ]; then echo "no X display"; exit 77; fi

work=$(mktemp -d)
# The program keeps its recent pictures in the configuration folder: this run keeps its own.
export XDG_CONFIG_HOME="$work/config"
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
# On failure the whole screen is kept beside the screenshots, to see what was up.
fail() {
  echo "FAIL: $*" >&2
  if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then echo "the program is no longer running" >&2; fi
  [ -s "$work/program.log" ] && { echo "what the program printed:" >&2; tail -n 20 "$work/program.log" >&2; }
  import -window root "$shots/failure.png" 2>/dev/null || true
  exit 1
}
step() { echo "-- $*"; }

# The program from a copy of its folder, so its quick saves land in this copy's Data folders.
program=$work/program
mkdir "$program"
cp "$build/quillane" "$program/"
cp -rL "$build/Data" "$build/data" "$program/"
rm -rf "$program/Data/640" "$program/Data/800" "$program/Data/1024"
mkdir "$work/pictures"
convert -size 64x64 pattern:bricks -fill '#9c4a2a' -opaque white -fill '#e0d2b4' -opaque black -scale 400% \
  -depth 8 "PNG24:$work/pictures/brick.png"

source "$(dirname "$0")/../../scripts/program-windows.sh"
# Waits (up to 20 s) for a modal window of the program to come up and take the keyboard.
modal() {
  local id deadline=$((SECONDS + 20))
  id=$(window "$1") || fail "no '$1' window"
  until [ "$(xdotool getwindowfocus)" = "$id" ]; do
    [ $SECONDS -lt $deadline ] || fail "the window '$1' did not take the keyboard"
    sleep 0.05
  done
  echo "$id"
}
# Waits (up to 20 s) until no window of the program has this title.
gone() {
  local deadline=$((SECONDS + 20))
  while xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "the window '$1' did not close"
    sleep 0.05
  done
}
# Waits (up to 20 s) for a file.
appears() {
  local deadline=$((SECONDS + 20))
  until [ -s "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "$1 was not written"
    sleep 0.05
  done
}
# Holds a key on the main window for a few passes of the main loop, as a person presses it.
press() {
  xdotool windowfocus --sync "$main"
  xdotool keydown "$1" sleep 0.15 keyup "$1"
}
# Holds a key that opens a modal window until that window is up, then types into it.
press_for() {
  xdotool windowfocus --sync "$main"
  xdotool keydown "$1"
  modal "$2" >/dev/null
  xdotool keyup "$1"
}
# Types a file name into the dialog that has the keyboard, over what the held key's repeat put
# there, and confirms it.
type_name() {
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
}
shot() { import -window "$main" "$shots/$1"; }

cd "$program"
./quillane >"$work/program.log" 2>&1 &
pid=$!
main=$(window "Quillane Created By Vellacott For Vormhallow") || fail "the main window did not appear"

step "O: open the picture through the dialog"
press_for o Open
type_name "$work/pictures/brick.png"
gone Open

step "S: save the sheet through the dialog, named without an extension"
press_for s "Save 640 Sheet As"
type_name "$work/sheet"
gone "Save 640 Sheet As"
appears "$work/sheet.bmp"
sleep 0.3
shot wall-view.png

step "Q: quick save"
press q
for resolution in 640 800 1024; do appears "$program/Data/$resolution/walls1.bmp"; done

step "View Options, Inspect Sheets; G shows the piece guides; 4x"
xdotool windowfocus --sync "$main"
xdotool key alt+v
sleep 0.2
xdotool key i
press g
# The wheel zooms to 4x about the pointer, over the 640 sheet's nearest wall (C3 inside E3);
# - and + zoom out and in again about the centre.
xdotool mousemove --window "$main" 190 600
sleep 0.2
for notch in 1 2 3; do xdotool click 4; sleep 0.1; done
press minus
press plus
sleep 0.3
shot inspect-view.png

step "S and Q in the inspect view with the guides shown: the sheets carry no guides"
press_for s "Save 640 Sheet As"
type_name "$work/inspected"
gone "Save 640 Sheet As"
appears "$work/inspected.bmp"
press q
for resolution in 640 800 1024; do appears "$program/Data/$resolution/walls2.bmp"; done

step "View Options, 3D View Hallway: the viewer stands in the first event zone"
xdotool windowfocus --sync "$main"
xdotool key alt+v
sleep 0.2
xdotool key h
modal Welcome >/dev/null
xdotool key Return
gone Welcome
sleep 0.3  # a few frames over the place where the box was
shot hallway.png

step "Walk forward into the next event zone"
xdotool windowfocus --sync "$main"
xdotool keydown Up
modal Crossroads >/dev/null
xdotool keyup Up
xdotool key Return
gone Crossroads

step "Help, About This Program, closed with Escape"
xdotool windowfocus --sync "$main"
xdotool key alt+h
sleep 0.2
xdotool key a
modal "Quillane Help \(Created By Vellacott\)" >/dev/null
xdotool key Escape
gone "Quillane Help \(Created By Vellacott\)"

step "Escape"
press Escape
status=0
timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after Escape"
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"

step "The files written are the sheets the command line renders"
"$program/quillane" render -q -f bmp -o "$work/rendered" "$work/pictures/brick.png"
check() {  # FILE WIDTH HEIGHT REFERENCE
  [ "$(identify -format '%w %h' "$1")" = "$2 $3" ] || fail "$1 is $(identify -format '%w x %h' "$1"), not $2 x $3"
  cmp -s "$1" "$4" || fail "$1 differs from $4"
}
check "$work/sheet.bmp" 168 352 "$work/rendered/brick_640.bmp"
check "$program/Data/640/walls1.bmp" 168 352 "$work/rendered/brick_640.bmp"
check "$program/Data/800/walls1.bmp" 248 528 "$work/rendered/brick_800.bmp"
check "$program/Data/1024/walls1.bmp" 336 704 "$work/rendered/brick_1024.bmp"
check "$work/inspected.bmp" 168 352 "$work/rendered/brick_640.bmp"
check "$program/Data/640/walls2.bmp" 168 352 "$work/rendered/brick_640.bmp"
check "$program/Data/800/walls2.bmp" 248 528 "$work/rendered/brick_800.bmp"
check "$program/Data/1024/walls2.bmp" 336 704 "$work/rendered/brick_1024.bmp"
for picture in wall-view.png inspect-view.png hallway.png; do [ -s "$shots/$picture" ] || fail "no screenshot $picture"; done
echo "the sitting went through"
