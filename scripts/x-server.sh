# shellcheck shell=bash disable=SC2034
# Sourced by the scripts that run a program on an X server of their own.
#
#   start_x_server DIR NAME
#
# Starts Xvfb (1600x1000, on a display number the server takes itself, so
# none collides with another server) and openbox on it, keeping their
# process ids in $xvfb and $wm for the caller's cleanup, and exports
# DISPLAY. DIR holds the server's files; NAME starts the messages. Fails,
# after the server's log, when the server did not start.
start_x_server() {
  local dir=$1 name=$2
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb=$!
  for _ in $(seq 1 100); do
    grep -q '[0-9]' "$dir/display" 2>/dev/null && break
    sleep 0.1
  done
  if ! grep -q '[0-9]' "$dir/display" 2>/dev/null; then
    echo "$name: the X server did not start"
    cat "$dir/xvfb.log"
    return 1
  fi
  export DISPLAY=":$(tr -dc '0-9' <"$dir/display")"

  # Programs start once the window manager runs: without one no window is
  # ever activated.
  openbox --startup "touch $dir/wm" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 100); do
    [ -e "$dir/wm" ] && break
    sleep 0.1
  done
}
