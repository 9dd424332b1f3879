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
# Wall time: hyperfine runs each of the three RUNS times (default 30; first argument or RUNS=...)
# after one warm-up run, without a shell in between (-N); the ratios are those of the medians in its
# exported JSON. Peak resident memory: hyperfine does not measure it, so GNU time (%M) does, in
# further runs of their own (the three alternately, RUNS times), so that the wrapper does not add
# to the timed runs. Prints the median wall time of each, the ratios of Veradine to each floor, the
# median peak memory of each and the ratios of the medians. Exits 1 when Veradine takes more wall
# time than the stock-widget window or more than 1.01 times its peak memory; 2 when a run fails or
# the stock window differs from Veradine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# VERADINE_BENCH_DIR: a build directory already configured with the benchmarks, used as it is.
build=${VERADINE_BENCH_DIR:-"$root/build-bench"}
runs=${1:-${RUNS:-30}}
time_limit=1.0
# Peak memory may come within 1 % of the stock window's: the program's own start-up code and its
# loader tables (about 130-200 KiB) are what a window without logic does not have.
memory_limit=1.01

"$root/scripts/deps.sh" bench
if [[ -z "${VERADINE_BENCH_DIR:-}" ]]; then
  (cd "$root" && cmake --preset bench >/dev/null)
fi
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

# Wall time. hyperfine fails when a run fails (non-zero status).
if ! hyperfine -N --style basic --warmup 1 --runs "$runs" --export-json "$scratch/times.json" \
  -n floor "$floor" -n stock "$stock" -n veradine "$probe" >"$scratch/hyperfine.log" 2>&1; then
  cat "$scratch/hyperfine.log" >&2
  echo "startup.sh: a run failed" >&2
  exit 2
fi

# Peak resident memory of one run in KiB (GNU time: hyperfine does not measure memory).
peak_kib() {
  if ! /usr/bin/time -f %M -o "$scratch/rss" "$1" >/dev/null 2>&1; then
    echo "startup.sh: $1 failed" >&2
    exit 2
  fi
  tail -n 1 "$scratch/rss"
}
for ((i = 0; i < runs; ++i)); do
  peak_kib "$floor" >>"$scratch/floor_kib"
  peak_kib "$stock" >>"$scratch/stock_kib"
  peak_kib "$probe" >>"$scratch/probe_kib"
done

echo "Start-up, $runs runs each ($(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))"
python3 - "$scratch" "$time_limit" "$memory_limit" <<'PYTHON'
import json, statistics, sys

scratch, time_limit, memory_limit = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
wall = {r["command"]: r["median"] * 1000 for r in json.load(open(f"{scratch}/times.json"))["results"]}
peak = {name: statistics.median(int(line) for line in open(f"{scratch}/{name}_kib"))
        for name in ("floor", "stock", "probe")}
time_stock, time_floor = wall["veradine"] / wall["stock"], wall["veradine"] / wall["floor"]
memory_stock, memory_floor = peak["probe"] / peak["stock"], peak["probe"] / peak["floor"]
print(f"  wall time    empty window {wall['floor']:.1f} ms   stock widgets {wall['stock']:.1f} ms   "
      f"Veradine {wall['veradine']:.1f} ms")
print(f"               Veradine / stock widgets {time_stock:.3f} (target <= {time_limit})   "
      f"Veradine / empty window {time_floor:.3f}")
print(f"  peak memory  empty window {peak['floor'] / 1024:.1f} MiB   stock widgets {peak['stock'] / 1024:.1f} MiB   "
      f"Veradine {peak['probe'] / 1024:.1f} MiB")
print(f"               Veradine / stock widgets {memory_stock:.3f} (target <= {memory_limit})   "
      f"Veradine / empty window {memory_floor:.3f}")
missed = False
if time_stock > time_limit:
    print(f"  MISSED: start-up wall time above {time_limit} x the stock-widget window")
    missed = True
if memory_stock > memory_limit:
    print(f"  MISSED: peak memory above {memory_limit} x the stock-widget window")
    missed = True
sys.exit(1 if missed else 0)
PYTHON
