#!/usr/bin/env bash
# Times switching classes in Velmar's tree from the click to the changed
# pixels, on the largest grade file (12 grades x 50 classes x 200 students),
# with bench/x11/ClickToPixels.cpp on a private Xvfb with openbox.
#
#   scripts/click-to-pixels.sh [BUILD_DIR] [-- TOOL OPTIONS]
#
# BUILD_DIR (default build/release) must hold a release build with the tool:
#   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release -j4
# (the tool is built only when libxtst-dev and libxdamage-dev are installed;
# scripts/setup.sh does not install them). Extra options go to the tool,
# e.g. `-- --clicks 20 --verbose`. VELMAR=PATH runs another build of the
# program (to compare two versions on the same machine one after another).
#
# The window takes the whole 1600x1000 screen; after the file is opened the
# tree shows the classes of 一年级 with (50)班 at the bottom. The tool clicks
# the classes (8)班 to (50)班 in a scattered order (another class at each
# click, nearly all shown for the first time) and watches the right pane. The
# tree's rows sit where Noto Sans CJK and Qt's Fusion style put them;
# VELMAR_TREE_ROWS="X,Y_OF_7,PITCH" (window coordinates of the label of
# (7)班 and the row height) moves the clicks should another font or style
# move the rows (the tool fails when a click changes nothing). The
# machine's load average is printed with the figures: compare runs made one
# after another.
set -uo pipefail
# shellcheck source=scripts/x-server.sh
. "$(dirname "$0")/x-server.sh"
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
[ $# -gt 0 ] && shift
[ "${1:-}" = "--" ] && shift
tool=$build/bench/x11/click_to_pixels
velmar=${VELMAR:-$build/apps/velmar/velmar}
cjgen=$build/tools/cjgen/cjgen
for f in "$tool" "$velmar" "$cjgen"; do
  if [ ! -x "$f" ]; then
    echo "click-to-pixels: $f is missing (see the head of this script)"
    exit 1
  fi
done
for t in Xvfb openbox; do
  command -v "$t" >/dev/null || {
    echo "click-to-pixels: $t is missing"
    exit 1
  }
done

dir=$(mktemp -d)
xvfb=
wm=
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

"$cjgen" "$dir/largest.cj" --grades 12 --classes 50 --students 200 --subjects 11 --seed 3 || exit 1

start_x_server "$dir" click-to-pixels || exit 1

mkdir -p "$dir/home"
(cd "$dir" && exec env HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" QT_QPA_PLATFORM=xcb \
  "$velmar" "$dir/largest.cj" >"$dir/velmar.log" 2>&1) &
app=$!

IFS=, read -r x y7 pitch <<<"${VELMAR_TREE_ROWS:-79,64,20}"
# The 43 classes (8)班 to (50)班 in a scattered order, so that nearly every
# click shows a class not shown before.
points=""
for i in $(seq 0 42); do
  k=$((8 + (i * 17) % 43))
  points+="${points:+;}$x,$((y7 + (k - 7) * pitch))"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
"$tool" --pid "$app" --ready-title largest.cj --points "$points" --watch 130,55,1470,880 "$@"
status=$?
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
