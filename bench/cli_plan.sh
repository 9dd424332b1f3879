#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# veradine-cli plan show on a plan of 100,000 blocks beside the text listing, measured in the same
# run (builds veradine-cli, Release, in build-bench, or in $VERADINE_BENCH_DIR; or measures the
# program $VERADINE_BENCH_CLI as it is):
#   1. opening the plan: plan show --depth 0 --no-free (the file read, checked and built, one row
#      written), the floor the other figures stand on;
#   2. plan show as text, CSV and JSON: the time beyond opening, and the bytes per second of the
#      rows written in it;
#   3. the text listing --split 32 10.0.0.0/12 (1,048,576 lines): its bytes per second, and each
#      show format's rate as a share of it (target, for the text: a row of the tree
#      carrying eight aligned columns against the listing's prefix alone, and the text its pass that
#      measures the columns: at least a third).
# Each figure is the median of RUNS runs (default 15), the commands taking turns.
#   bench/cli_plan.sh [RUNS]
# Exit status 1 when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VERADINE_BENCH_DIR:-$root/build-bench}"
runs=${1:-15}

if [[ -n ${VERADINE_BENCH_CLI:-} ]]; then
  cli=$VERADINE_BENCH_CLI
else
  (cd "$root" && cmake --preset bench -B "$build" >/dev/null)
  cmake --build "$build" -j 2 --target veradine-cli >/dev/null
  cli="$build/src/cli/veradine-cli"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$cli" "$work" "$runs" <<'EOF'
import statistics, subprocess, sys, time

cli, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
plan = f"{work}/big.veradine"
# 10.0.0.0/8 holding 100,000 named /26s with VLANs, every fourth left out (free rows between).
lines = ['{"format": "veradine-plan", "version": 1,', '"settings": {"name": "Big", "hostRule": "standard"},',
         '"blocks": [', '{"prefix": "10.0.0.0/8", "name": "all", "status": "container"},']
blocks = []
i = 0
while len(blocks) < 100000:
    if i % 4 != 3:
        a = i * 64
        blocks.append(f'{{"prefix": "10.{(a >> 16) & 255}.{(a >> 8) & 255}.{a & 255}/26", "parent": "10.0.0.0/8", '
                      f'"name": "net-{i}", "status": "active", "vlan": {1 + i % 4000}}}')
    i += 1
with open(plan, "w") as out:
    out.write("\n".join(lines) + "\n" + ",\n".join(blocks) + "\n]}\n")

commands = {
    "open": [cli, "plan", "show", plan, "--depth", "0", "--no-free"],
    "text": [cli, "plan", "show", plan],
    "csv": [cli, "plan", "show", plan, "--csv"],
    "json": [cli, "plan", "show", plan, "--json"],
    "listing": [cli, "--split", "32", "10.0.0.0/12"],
}
size = {name: len(subprocess.run(c, capture_output=True, check=True).stdout) for name, c in commands.items()}
times = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        times[name].append(time.perf_counter() - start)
median = {name: statistics.median(values) for name, values in times.items()}
listing = size["listing"] / median["listing"]
print(f"listing --split 32 10.0.0.0/12: {size['listing']} bytes in {median['listing'] * 1000:.1f} ms, "
      f"{listing / 1e6:.0f} MB/s")
print(f"open a plan of {len(blocks) + 1} blocks: {median['open'] * 1000:.1f} ms")
missed = False
for name in ("text", "csv", "json"):
    writing = max(median[name] - median["open"], 1e-6)
    rate = size[name] / writing
    share = rate / listing
    line = (f"plan show {name}: {size[name]} bytes, {median[name] * 1000:.1f} ms in all, {writing * 1000:.1f} ms "
            f"beyond opening: {rate / 1e6:.0f} MB/s, {share:.2f} of the listing's")
    if name == "text":
        met = share >= 0.33
        missed = missed or not met
        line += f" (target >= 0.33: {'met' if met else 'MISSED'})"
    print(line)
sys.exit(1 if missed else 0)
EOF
