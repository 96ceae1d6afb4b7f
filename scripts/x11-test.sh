#!/usr/bin/env bash
# Runs one test program on an X server of its own with a window manager, so
# that pointer crossing, activation, focus, popups and shortcuts behave as on
# a desktop. The server takes a free display number itself (no collision with
# other servers) and goes away with the program; the program has a time
# limit, so none can hang the run. Exits 77 (skipped) when the tools are
# missing; scripts/setup.sh installs them.
set -uo pipefail
limit=${VELMAR_X11_TIMEOUT:-240}
for tool in Xvfb openbox timeout; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "x11-test: $tool is missing; skipped"
    exit 77
  fi
done

dir=$(mktemp -d)
xvfb=
wm=
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
  grep -q '[0-9]' "$dir/display" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q '[0-9]' "$dir/display" 2>/dev/null; then
  echo "x11-test: the X server did not start"
  cat "$dir/xvfb.log"
  exit 1
fi
export DISPLAY=":$(tr -dc '0-9' <"$dir/display")"

# The program starts once the window manager runs: without one no window is
# ever activated.
openbox --startup "touch $dir/wm" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do
  [ -e "$dir/wm" ] && break
  sleep 0.1
done

QT_QPA_PLATFORM=xcb timeout -k 10 "$limit" "$@"
