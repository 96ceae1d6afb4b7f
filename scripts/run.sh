#!/usr/bin/env bash
# Sets up what is missing, builds and starts Velmar. The program starts in
# the folder this script was called from: that is its start-up folder, where
# it writes web pages and sites, and a relative FILE.cj is read from there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMAR_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target velmar tovik

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Velmar is built ($build/apps/velmar/velmar) but there is no display to show its window on."
  exit 0
fi
exec "$build/apps/velmar/velmar" "$@"
