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

"${start[@]}" >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null || true' EXIT

# Up once it has named its check window on the root window (up to 10 s).
up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 100); do
  up && break
  kill -0 "$manager" 2>/dev/null || { echo "with-window-manager.sh: $manager_name did not start" >&2; exit 1; }
  sleep 0.1
done
up || { echo "with-window-manager.sh: $manager_name is not up" >&2; exit 1; }
# A panel shrinks the work area once it is placed; give it that moment.
sleep 0.5

QUILLANE_TEST_WINDOW_MANAGER=$manager_name "$@"
