#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, ASan, UBSan) in build/fuzz,
# seeds the grade-file corpus with files written by cjgen, and runs all
# targets side by side for about a minute (FUZZ_SECONDS). A finding fails the
# script; its reproducer is left in build/fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
build=build/fuzz

CXX="${FUZZ_CXX:-clang++}" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMAR_FUZZ=ON -DVELMAR_GUI=OFF -DVELMAR_BENCH=OFF -DVELMAR_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null

targets=$(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | sort -u)
if [ -z "$targets" ]; then
  echo "run-briefly: no fuzz targets" >&2
  exit 0
fi
# shellcheck disable=SC2086
cmake --build "$build" -j"$(nproc)" --target cjgen $targets

# Seeds: small grade files of several shapes.
seeds="$build/seeds/gradefile"
mkdir -p "$seeds"
gen="$build/tools/cjgen/cjgen"
"$gen" "$seeds/empty.cj" --grades 0
"$gen" "$seeds/one.cj" --grades 1 --classes 1 --students 1 --subjects 1
"$gen" "$seeds/two.cj" --grades 2 --classes 2 --students 3 --subjects 2 --seed 7
"$gen" "$seeds/password.cj" --grades 1 --classes 2 --students 2 --subjects 1 --password 密码
"$gen" "$seeds/norows.cj" --grades 3 --classes 3 --students 0 --subjects 3

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
pids=()
names=()
for t in $targets; do
  name="${t#fuzz_}"
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  extra=()
  [ -d "$build/seeds/$name" ] && extra+=("$build/seeds/$name")
  [ -d "fuzz/$name/seeds" ] && extra+=("fuzz/$name/seeds")
  dict=()
  [ -f "fuzz/$name/$name.dict" ] && dict+=(-dict="fuzz/$name/$name.dict")
  "$build/fuzz/$name/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 "${dict[@]}" \
    "$corpus" "${extra[@]}" >"$build/findings/$name.log" 2>&1 &
  pids+=($!)
  names+=("$t")
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]} ok ($(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$build/findings/${names[$i]#fuzz_}.log" || true))"
  else
    echo "fuzz: ${names[$i]} FOUND A PROBLEM, see $build/findings/${names[$i]#fuzz_}.log" >&2
    tail -40 "$build/findings/${names[$i]#fuzz_}.log" >&2
    status=1
  fi
done
exit $status
