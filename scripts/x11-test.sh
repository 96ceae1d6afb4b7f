#!/usr/bin/env bash
# Runs one test program on an X server of its own with a window manager, so
# that pointer crossing, activation, focus, popups and shortcuts behave as on
# a desktop. The server takes a free display number itself (no collision with
# other servers) and goes away with the program; the program has a time
# limit, so none can hang the run. Exits 77 (skipped) when the tools are
# missing; scripts/setup.sh installs them.
set -uo pipefail
# shellcheck source=scripts/x-server.sh
. "$(dirname "$0")/x-server.sh"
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

start_x_server "$dir" x11-test || exit 1

QT_QPA_PLATFORM=xcb timeout -k 10 "$limit" "$@"
