#!/usr/bin/env bash
# Runs a command on the X display ($DISPLAY) with a window manager managing and decorating its
# windows, as on a user's desktop: openbox, icewm (with its taskbar) or fluxbox (with its
# toolbar). The command's exit status is the script's.
# Usage: with-window-manager.sh openbox|icewm|fluxbox COMMAND [ARGUMENT...]
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "with-window-manager.sh: no X display" >&2; exit 1; }
manager_name=${1:-}
shift || true
case "$manager_name" in
  openbox) start=(openbox --sm-disable) ;;
  icewm) start=(icewm) ;;
  fluxbox) start=(fluxbox) ;;
  *) echo "usage: with-window-manager.sh openbox|icewm|fluxbox COMMAND [ARGUMENT...]" >&2; exit 2 ;;
esac
[ $# -gt 0 ] || { echo "with-window-manager.sh: no command" >&2; exit 2; }

log=$(mktemp)
manager=
trap 'if [ -n "$manager" ]; then kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null || true; fi; rm -f "$log"' EXIT

# Up once it has named its check window on the root window.
up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# Starts the manager and waits (up to 10 s) until it is up; fails, with no manager left running, if
# it ends first or is not up by then.
start_manager() {
  "${start[@]}" >"$log" 2>&1 &
  manager=$!
  for _ in $(seq 100); do
    up && return 0
    kill -0 "$manager" 2>/dev/null || { wait "$manager" 2>/dev/null || true; manager=; return 1; }
    sleep 0.1
  done
  up && return 0
  kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null || true; manager=
  return 1
}
# A manager has been seen to end at once on a display that had only just opened (icewm, once, on a
# loaded machine), which failed a test that had nothing to do with it; so it gets three starts, and
# what it printed is shown each time it fails.
started=false
for attempt in 1 2 3; do
  start_manager && { started=true; break; }
  echo "with-window-manager.sh: $manager_name did not start (start $attempt of 3)" >&2
  [ -s "$log" ] && tail -n 5 "$log" >&2
  sleep 0.5
done
$started || { echo "with-window-manager.sh: $manager_name is not up" >&2; exit 1; }
# A panel shrinks the work area once it is placed; give it that moment.
sleep 0.5

QUILLANE_TEST_WINDOW_MANAGER=$manager_name "$@"
