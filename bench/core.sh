#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# core.sh: streaming every /32 of 10.0.0.0/8 as text into a memory buffer, by the core
# (bench_core, Release, in build-bench), against the floor of copying the same bytes and against
# the same loop through Python's ipaddress. Python takes minutes for all 16,777,216 lines, so it
# runs the first 1,048,576 and its time is scaled by 16; each figure is also given per line.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"

"$root/scripts/deps.sh" bench
(cd "$root" && cmake --preset bench >/dev/null)
cmake --build "$build" -j 2 --target bench_core >/dev/null

json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$build/bench/bench_core" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$json"

python3 - "$json" <<'PYTHON'
import io, ipaddress, json, sys, time

results = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
           if b.get("aggregate_name") == "median"}
core, floor = results["StreamSplitText"], results["CopySameBytes"]  # milliseconds

lines = 1 << 20
buffer = io.StringIO()
start = time.perf_counter()
for subnet in ipaddress.ip_network("10.0.0.0/12").subnets(new_prefix=32):
    buffer.write(str(subnet))
    buffer.write("\n")
python = (time.perf_counter() - start) * 1000 * 16

total = 16777216
print("every /32 of 10.0.0.0/8 as text into memory (16,777,216 lines), medians:")
for name, ms in (("core (Veradine)", core), ("copying the same bytes", floor), ("Python ipaddress (x16)", python)):
    print("  %-26s %10.1f ms  %6.1f ns/line" % (name, ms, ms * 1e6 / total))
print("  core / copy floor:        %.2f" % (core / floor))
print("  core / Python ipaddress:  %.4f  (Python takes %.0f times as long)" % (core / python, python / core))
PYTHON
