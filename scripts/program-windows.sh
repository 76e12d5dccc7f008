# Sourced by the scripts that drive the desktop program on an X display with xdotool, once `pid`
# holds the program's process id.

# Waits (up to 20 s) for a window of the program with this exact title and prints its id; says so
# on standard error and returns 1 when none appears. `window_poll` sets how often it looks
# (default every 0.05 s), for a script that times how soon a window comes.
# (--all: without it xdotool takes any window of the process, whatever its title.)
# Polled rather than `search --sync`, which gives up on an X error when a window of the program
# goes away while it looks (the program makes and drops windows while it starts).
window() {
  local id deadline=$((SECONDS + 20))
  until id=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ]; do
    [ $SECONDS -lt $deadline ] || { echo "no window '$1' within 20 s" >&2; return 1; }
    sleep "${window_poll:-0.05}"
  done
  echo "$id"
}
