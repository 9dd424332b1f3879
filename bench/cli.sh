#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# veradine-cli's listings beside ipcalc-ng's, measured in the same run: builds veradine-cli
# (Release, in build-bench), checks that both write the same subnets, runs hyperfine on both
# alternately and prints the ratio of the mean wall times (target: at most 0.25), then the peak
# memory of the 16,777,216 lines of --split 32 10.0.0.0/8 (target: under 8 MiB).
#   bench/cli.sh [RUNS]     (default 5 runs per command)
# Exit status 1 when the outputs differ or a target is missed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VERADINE_BENCH_DIR:-$root/build-bench}"
runs=${1:-5}

"$root/scripts/deps.sh" bench
(cd "$root" && cmake --preset bench -B "$build" >/dev/null)
cmake --build "$build" -j 2 --target veradine-cli >/dev/null
cli="$build/src/cli/veradine-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

missed=0
cases=("30 10.0.0.0/8" "64 2001:db8::/48")
for case in "${cases[@]}"; do
  read -r length prefix <<<"$case"
  # The same lines first: ipcalc-ng writes "Network:<TAB>prefix" lines between a heading and a
  # summary; veradine-cli writes the prefixes alone.
  "$cli" --split "$length" "$prefix" >"$work/veradine"
  ipcalc-ng -S "$length" "$prefix" | sed -n 's/^Network:\t//p' >"$work/ipcalc"
  if ! cmp -s "$work/veradine" "$work/ipcalc"; then
    echo "--split $length $prefix: the outputs differ:" >&2
    diff "$work/veradine" "$work/ipcalc" | head -n 5 >&2
    exit 1
  fi
  echo "--split $length $prefix: $(wc -l <"$work/veradine") lines, the same from both"

  hyperfine --style basic --warmup 1 --runs "$runs" --export-json "$work/times.json" \
    -n veradine-cli "$cli --split $length $prefix" \
    -n ipcalc-ng "ipcalc-ng -S $length $prefix" >"$work/hyperfine.log"
  python3 - "$work/times.json" "$length" "$prefix" <<'EOF' || missed=1
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
ours, theirs = results["veradine-cli"], results["ipcalc-ng"]
ratio = ours["mean"] / theirs["mean"]
print(f"  veradine-cli {ours['mean'] * 1000:8.1f} ms ± {ours['stddev'] * 1000:.1f}   "
      f"ipcalc-ng {theirs['mean'] * 1000:8.1f} ms ± {theirs['stddev'] * 1000:.1f}   "
      f"ratio {ratio:.3f} (target <= 0.25: {'met' if ratio <= 0.25 else 'MISSED'})")
sys.exit(0 if ratio <= 0.25 else 1)
EOF
done

# Peak memory of the longest IPv4 listing, beside a program that does nothing (the floor).
peak=$( { /usr/bin/time -f "%M" "$cli" --split 32 10.0.0.0/8 >/dev/null; } 2>&1 | tail -n 1)
floor=$( { /usr/bin/time -f "%M" "$cli" --version >/dev/null; } 2>&1 | tail -n 1)
verdict=met
if ((peak >= 8192)); then
  verdict=MISSED
  missed=1
fi
echo "--split 32 10.0.0.0/8: peak RSS $peak KiB (start-up alone, --version: $floor KiB; ratio $(
  python3 -c "print(f'{$peak / $floor:.3f}')")); target < 8192 KiB: $verdict"
exit $missed
