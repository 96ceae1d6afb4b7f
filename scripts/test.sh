#!/usr/bin/env bash
# Sets up what is missing, builds with warnings as errors under AddressSanitizer
# and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the source tree holds before anything runs (build/ is ignored), to
# compare with what it holds at the end.
tree_status() { git status --porcelain --untracked-files=all; }
tree_before=$(tree_status)
scripts/setup.sh

# Every source file keeps the project's code format.
if ! git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror 2>/tmp/velmar-format.log; then
  head -40 /tmp/velmar-format.log
  echo "Unformatted files: run  git ls-files '*.cpp' '*.h' | xargs clang-format -i"
  exit 1
fi

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVELMAR_WERROR=ON -DVELMAR_SANITIZE=ON -DVELMAR_BENCH=ON
cmake --build "$build" -j"$(nproc)"
# Everything runs on the offscreen platform; the test programs of what
# depends on the window system (label x11) run once more, alone, each on
# an X server of their own with a window manager (scripts/x11-test.sh).
export QT_QPA_PLATFORM=offscreen
# The tests' working folders start without what an earlier run left there.
homeFiles() { [ ! -d "$build/testhome" ] || find "$build/testhome" \( -name '.*' -o -name run \) -prune -o -type f "$@"; }
homeFiles -print0 | xargs -0 rm -f
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600

if [ -x fuzz/run-briefly.sh ]; then
  fuzz/run-briefly.sh
fi

# Tests write only into temporary folders. The source tree holds what it
# held before the run; the tests' working folders (their homes) hold only
# the desktop's hidden folders and the runtime folder, so a file written into
# the current folder shows here too.
left=$(comm -13 <(sort <<<"$tree_before") <(tree_status | sort))
strays=$(homeFiles -print)
if [ -n "$left" ] || [ -n "$strays" ]; then
  echo "The tests left files behind; they must write only into temporary folders:" >&2
  [ -z "$left" ] || echo "$left" >&2
  [ -z "$strays" ] || echo "$strays" >&2
  exit 1
fi
