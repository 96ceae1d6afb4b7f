#!/usr/bin/env bash
# Runs one test program on a private X server with a window manager, so that
# pointer crossing, activation, focus, popups and shortcuts behave as on a
# desktop. Every program gets a server of its own (tests run side by side)
# and a time limit, so none can hang the run. Exits 77 (skipped) when the X
# tools are missing.
set -uo pipefail
limit=${VELMAR_X11_TIMEOUT:-240}
for tool in xvfb-run Xvfb openbox xauth timeout; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "x11-test: $tool is missing; skipped (scripts/setup.sh installs it)"
    exit 77
  }
done
ready=$(mktemp -d)
trap 'rm -rf "$ready"' EXIT
export VELMAR_X11_READY=$ready/wm
# The window manager says when it runs; the program starts after that.
exec timeout -k 10 "$limit" xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash -c '
  openbox --startup "touch $VELMAR_X11_READY" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 100); do [ -e "$VELMAR_X11_READY" ] && break; sleep 0.1; done
  QT_QPA_PLATFORM=xcb "$@"
  rc=$?
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  exit $rc
' x11-test "$@"
