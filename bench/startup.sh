#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# Whole-process start-up of Veradine against the Qt Widgets floor, on the offscreen platform.
#
# startup_probe starts as the program does (title, main window, About box, show, so Initialize
# runs) and quits once the window is shown; startup_floor shows an empty QWidget and quits the
# same way. Both are run alternately RUNS times (default 30; first argument or RUNS=...), after one
# warm-up run each: wall time from runs of their own, peak resident memory (GNU time, %M) from
# further runs, so that the wrapper does not add to the timed runs.
#
# Prints the median wall time of each, the median of the per-pair ratios probe/floor, the median
# peak memory of each and their ratio. Exits 1 when the start-up takes more than 1.25 times the
# floor's wall time or more than 1.2 times its peak memory; 2 when a run fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
runs=${1:-${RUNS:-30}}
time_limit=1.25
memory_limit=1.2

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERADINE_WERROR=ON -DVERADINE_BENCHMARKS=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j 2 --target startup_probe startup_floor >/dev/null

export QT_QPA_PLATFORM=offscreen
probe="$build/bench/startup_probe"
floor="$build/bench/startup_floor"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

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

wall_us "$floor" >/dev/null
wall_us "$probe" >/dev/null
for ((i = 0; i < runs; ++i)); do
  f=$(wall_us "$floor")
  p=$(wall_us "$probe")
  echo "$f" >>"$scratch/floor_us"
  echo "$p" >>"$scratch/probe_us"
  awk -v p="$p" -v f="$f" 'BEGIN { print p / f }' >>"$scratch/ratio"
done
for ((i = 0; i < runs; ++i)); do
  peak_kib "$floor" >>"$scratch/floor_kib"
  peak_kib "$probe" >>"$scratch/probe_kib"
done

floor_us=$(median <"$scratch/floor_us")
probe_us=$(median <"$scratch/probe_us")
ratio=$(median <"$scratch/ratio")
floor_kib=$(median <"$scratch/floor_kib")
probe_kib=$(median <"$scratch/probe_kib")
memory_ratio=$(awk -v p="$probe_kib" -v f="$floor_kib" 'BEGIN { printf "%.3f", p / f }')

echo "Start-up, $runs runs each, alternately ($(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))"
awk -v f="$floor_us" -v p="$probe_us" -v r="$ratio" -v tl="$time_limit" 'BEGIN {
  printf "  wall time   floor %.1f ms   Veradine %.1f ms   median ratio %.3f (target <= %s)\n", f / 1000, p / 1000, r, tl }'
awk -v f="$floor_kib" -v p="$probe_kib" -v r="$memory_ratio" -v ml="$memory_limit" 'BEGIN {
  printf "  peak memory floor %.1f MiB   Veradine %.1f MiB   ratio %.3f (target <= %s)\n", f / 1024, p / 1024, r, ml }'

missed=0
if awk -v r="$ratio" -v l="$time_limit" 'BEGIN { exit !(r > l) }'; then
  echo "  MISSED: start-up wall time above $time_limit x the floor"
  missed=1
fi
if awk -v r="$memory_ratio" -v l="$memory_limit" 'BEGIN { exit !(r > l) }'; then
  echo "  MISSED: peak memory above $memory_limit x the floor"
  missed=1
fi
exit "$missed"
