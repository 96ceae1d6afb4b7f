#!/usr/bin/env bash
# Sets up what is missing, builds and starts Velmar.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMAR_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target velmar tovik

if [ ! -x "$build/apps/velmar/velmar" ]; then
  echo "Built the libraries and tests; the Velmar window is not part of this build yet."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Velmar is built ($build/apps/velmar/velmar) but there is no display to show its window on."
  exit 0
fi
exec "$build/apps/velmar/velmar" "$@"
