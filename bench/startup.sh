#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# Whole-process start-up of Veradine against two floors, on the offscreen platform.
#
# startup_probe starts as the program does (title, main window, About box, show, so Initialize
# runs) and quits once the window is shown. startup_stock builds the same windows from Qt's stock
# widgets with no logic (the same controls, texts, faces and sizes; bench/stock_window.h) and quits
# the same way: that is the floor the targets are set against. startup_floor, an empty QWidget
# shown and quit the same way, is reported for reference: a window that draws no text loads no
# fonts at all. startup_compare first checks that the stock window shows what Veradine shows.
#
# The three are run alternately RUNS times (default 30; first argument or RUNS=...), after one
# warm-up run each: wall time from runs of their own, peak resident memory (GNU time, %M) from
# further runs, so that the wrapper does not add to the timed runs. Prints the median wall time of
# each, the medians of the per-run ratios of Veradine to each floor, the median peak memory of each
# and the ratios of the medians. Exits 1 when Veradine takes more wall time or more peak memory
# than the stock-widget window; 2 when a run fails or the stock window differs from Veradine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
runs=${1:-${RUNS:-30}}
time_limit=1.0
memory_limit=1.0

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERADINE_WERROR=ON -DVERADINE_BENCHMARKS=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j 2 --target startup_probe startup_floor startup_stock startup_compare >/dev/null

export QT_QPA_PLATFORM=offscreen
probe="$build/bench/startup_probe"
floor="$build/bench/startup_floor"
stock="$build/bench/startup_stock"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$build/bench/startup_compare" >"$scratch/compare" 2>&1; then
  cat "$scratch/compare" >&2
  exit 2
fi

# Wall time of one run in microseconds, from bash's own clock (no extra process).
wall_us() {
  local start=$EPOCHREALTIME
  if ! "$1" >/dev/null 2>&1; then
    echo "startup.sh: $1 failed" >&2
    exit 2
  fi
  local end=$EPOCHREALTIME
  echo $(( (${end/[.,]/} - ${start/[.,]/}) ))
}

# Peak resident memory of one run in KiB.
peak_kib() {
  if ! /usr/bin/time -f %M -o "$scratch/rss" "$1" >/dev/null 2>&1; then
    echo "startup.sh: $1 failed" >&2
    exit 2
  fi
  tail -n 1 "$scratch/rss"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", a / b }'
}

wall_us "$floor" >/dev/null
wall_us "$stock" >/dev/null
wall_us "$probe" >/dev/null
for ((i = 0; i < runs; ++i)); do
  f=$(wall_us "$floor")
  s=$(wall_us "$stock")
  p=$(wall_us "$probe")
  echo "$f" >>"$scratch/floor_us"
  echo "$s" >>"$scratch/stock_us"
  echo "$p" >>"$scratch/probe_us"
  ratio "$p" "$f" >>"$scratch/ratio_floor"
  ratio "$p" "$s" >>"$scratch/ratio_stock"
done
for ((i = 0; i < runs; ++i)); do
  peak_kib "$floor" >>"$scratch/floor_kib"
  peak_kib "$stock" >>"$scratch/stock_kib"
  peak_kib "$probe" >>"$scratch/probe_kib"
done

floor_us=$(median <"$scratch/floor_us")
stock_us=$(median <"$scratch/stock_us")
probe_us=$(median <"$scratch/probe_us")
ratio_floor=$(median <"$scratch/ratio_floor")
ratio_stock=$(median <"$scratch/ratio_stock")
floor_kib=$(median <"$scratch/floor_kib")
stock_kib=$(median <"$scratch/stock_kib")
probe_kib=$(median <"$scratch/probe_kib")
memory_floor=$(awk -v p="$probe_kib" -v f="$floor_kib" 'BEGIN { printf "%.3f", p / f }')
memory_stock=$(awk -v p="$probe_kib" -v f="$stock_kib" 'BEGIN { printf "%.3f", p / f }')

echo "Start-up, $runs runs each, alternately ($(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))"
awk -v f="$floor_us" -v s="$stock_us" -v p="$probe_us" 'BEGIN {
  printf "  wall time    empty window %.1f ms   stock widgets %.1f ms   Veradine %.1f ms\n", f / 1000, s / 1000, p / 1000 }'
awk -v rs="$ratio_stock" -v rf="$ratio_floor" -v tl="$time_limit" 'BEGIN {
  printf "               Veradine / stock widgets %.3f (target <= %s)   Veradine / empty window %.3f\n", rs, tl, rf }'
awk -v f="$floor_kib" -v s="$stock_kib" -v p="$probe_kib" 'BEGIN {
  printf "  peak memory  empty window %.1f MiB   stock widgets %.1f MiB   Veradine %.1f MiB\n", f / 1024, s / 1024, p / 1024 }'
awk -v rs="$memory_stock" -v rf="$memory_floor" -v ml="$memory_limit" 'BEGIN {
  printf "               Veradine / stock widgets %.3f (target <= %s)   Veradine / empty window %.3f\n", rs, ml, rf }'

missed=0
if awk -v r="$ratio_stock" -v l="$time_limit" 'BEGIN { exit !(r > l) }'; then
  echo "  MISSED: start-up wall time above $time_limit x the stock-widget window"
  missed=1
fi
if awk -v r="$memory_stock" -v l="$memory_limit" 'BEGIN { exit !(r > l) }'; then
  echo "  MISSED: peak memory above $memory_limit x the stock-widget window"
  missed=1
fi
exit "$missed"
