#!/usr/bin/env bash
# The program on a Wayland desktop: a Weston compositor nested in the X display (Xvfb under
# ./test), whose window shows the Wayland desktop and passes on the keys the X tools type into it.
# The program runs with no X display of its own, so it draws through Qt's Wayland platform: the
# sheet of the picture it was started with shows from the first frame, the sheet follows a new
# save of the picture, Q quick-saves, and Escape ends it with status 0. Then it runs on the
# compositor's X server (XWayland), whose window manager does not tell the frame's thickness:
# the window keeps its configured size there, wholly on the screen.
# Usage: wayland.sh BUILD_DIR
set -euo pipefail
build=$1
if [ -z "${DISPLAY:-}" ]; then echo "no X display"; exit 77; fi

work=$(mktemp -d)
# The program keeps its recent pictures in the configuration folder: this run keeps its own.
export XDG_CONFIG_HOME="$work/config"
compositor=
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fi
  if [ -n "$compositor" ]; then kill "$compositor" 2>/dev/null || true; wait "$compositor" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/program.log" ] && { echo "what the program printed:" >&2; tail -n 20 "$work/program.log" >&2; }
  [ -s "$work/weston.log" ] && { echo "what the compositor printed:" >&2; tail -n 10 "$work/weston.log" >&2; }
  exit 1
}
# Waits (up to 20 s) until the command succeeds.
until_true() {
  local deadline=$((SECONDS + 20))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=quillane-test-$$
weston --no-config --xwayland --backend=x11-backend.so --socket="$socket" --width=1280 --height=960 --idle-time=0 \
  >"$work/weston.log" 2>&1 &
compositor=$!
until_true test -S "$XDG_RUNTIME_DIR/$socket" || fail "the compositor did not start"
output=
find_output() {
  output=$(xwininfo -root -tree 2>/dev/null | awk '/"Weston Compositor/ && !found { print $1; found = 1 }') && [ -n "$output" ]
}
until_true find_output || fail "the compositor's window did not appear"

# Whether at least a hundredth of the compositor's window shows this colour.
shows() {
  import -window "$output" "$work/screen.png" 2>/dev/null || return 1
  local share
  share=$(convert "$work/screen.png" -fuzz 25% -alpha off +transparent "$1" -alpha extract -format '%[fx:mean]' info:)
  awk -v s="$share" 'BEGIN { exit !(s >= 0.01) }'
}
picture() {  # COLOUR: the picture, saved as a paint program saves, beside it and renamed
  convert -size 64x64 "xc:$1" -depth 8 "PNG24:$work/next.png"
  mv "$work/next.png" "$work/wall.png"
}

program=$work/program
mkdir "$program"
cp "$build/quillane" "$program/"
cp -rL "$build/Data" "$build/data" "$program/"
cd "$program"

# Ends the program with Escape, typed into the compositor's window, and checks its status.
escape() {
  xdotool windowfocus --sync "$output" keydown Escape sleep 0.15 keyup Escape
  timeout 20 tail --pid="$pid" -f /dev/null || fail "$1: the program did not end after Escape"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

step() { echo "-- $*"; }

step "natively: the sheet from the first frame, a new version of the picture, Q, Escape"
picture red
env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE WAYLAND_DISPLAY="$socket" \
  ./quillane "$work/wall.png" >"$work/program.log" 2>&1 &
pid=$!
until_true shows red || fail "the sheet of the picture was not drawn"
picture blue
until_true shows blue || fail "the sheet did not follow the picture's new version"
xdotool windowfocus --sync "$output" keydown q sleep 0.15 keyup q
for resolution in 640 800 1024; do
  until_true test -s "$program/Data/$resolution/walls1.bmp" || fail "Q wrote no $resolution sheet"
done
escape natively

# The compositor's X server for X programs, which it starts when the first one connects. Its
# window manager frames windows but does not tell their frames' thickness.
step "through XWayland: the sheet, the configured size, on screen, Escape"
xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
[ -n "$xwayland" ] || fail "the compositor runs no X server"
picture red
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE DISPLAY="$xwayland" \
  ./quillane "$work/wall.png" >"$work/program.log" 2>&1 &
pid=$!
until_true shows red || fail "XWayland: the sheet of the picture was not drawn"
client=$(DISPLAY=$xwayland xwininfo -root -tree | awk '/"Quillane Created By Vellacott For Vormhallow"/ && !found { print $1; found = 1 }')
[ -n "$client" ] || fail "XWayland: no main window"
read -r x y width height <<<"$(DISPLAY=$xwayland xwininfo -id "$client" |
  awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
       END { print x, y, w, h }')"
echo "XWayland: the window is ${width}x$height at $x,$y"
[ "$width" = 1024 ] && [ "$height" = 768 ] || fail "XWayland: the window is ${width}x$height, not 1024x768"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1280 ] && [ $((y + height)) -le 960 ] ||
  fail "XWayland: the window is not wholly on the screen"
escape XWayland
echo "the program drew and took keys on Wayland, natively and through XWayland"
