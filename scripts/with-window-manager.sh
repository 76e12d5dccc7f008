#!/usr/bin/env bash
# Runs a command on the X display ($DISPLAY) with openbox managing and decorating its windows,
# as on a user's desktop. The command's exit status is the script's.
# Usage: with-window-manager.sh COMMAND [ARGUMENT...]
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "with-window-manager.sh: no X display" >&2; exit 1; }

openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null || true' EXIT

# Up once it has named its check window on the root window (up to 10 s).
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$manager" 2>/dev/null || { echo "with-window-manager.sh: openbox did not start" >&2; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "with-window-manager.sh: openbox is not up" >&2; exit 1; }

QUILLANE_TEST_WINDOW_MANAGER=openbox "$@"
