#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# veradine-cli beside ipcalc-ng, measured in the same run (builds veradine-cli, Release, in
# build-bench, or in $VERADINE_BENCH_DIR; or measures the program $VERADINE_BENCH_CLI as it is):
#   1. one query, veradine-cli 10.45.200.17/20 against ipcalc-ng 10.45.200.17/20: hyperfine -N in
#      ROUNDS alternating rounds of 10 runs each (default 10: 100 runs per program), the ratio of
#      the medians (target: at most 1.1); then the peak memory, best of 5 runs each under GNU time
#      (target: at most 1.1 times ipcalc-ng's);
#   2. listings beside ipcalc-ng -S, after checking that both write the same subnets: the ratio of
#      the median wall times (target: at most 0.25);
#   3. --split 32 10.0.0.0/12 (1,048,576 rows) as text, CSV and JSON: bytes per second of each
#      (target: CSV and JSON at least two thirds of the text's);
#   4. peak memory of the 16,777,216 rows of --split 32 10.0.0.0/8 in each format, best of 2 runs
#      (target: under 8 MiB, whatever the format).
#   bench/cli.sh [ROUNDS]
# Exit status 1 when the outputs differ or a target is missed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VERADINE_BENCH_DIR:-$root/build-bench}"
rounds=${1:-10}

"$root/scripts/deps.sh" bench
if [[ -n ${VERADINE_BENCH_CLI:-} ]]; then
  cli=$VERADINE_BENCH_CLI # a program built elsewhere, measured as it is
else
  (cd "$root" && cmake --preset bench -B "$build" >/dev/null)
  cmake --build "$build" -j 2 --target veradine-cli >/dev/null
  cli="$build/src/cli/veradine-cli"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
missed=0

# Prints "name value" per command: the median wall time in seconds over every run of every round.
# Each round runs the commands one after the other, so a change of load reaches both alike.
alternating() {
  local rounds=$1 runs=$2
  shift 2
  local round
  for ((round = 1; round <= rounds; round++)); do
    hyperfine -N --style none --warmup 3 --runs "$runs" --export-json "$work/round$round.json" "$@" >/dev/null 2>&1
  done
  python3 - "$work" "$rounds" <<'EOF'
import json, statistics, sys
times = {}
for round in range(1, int(sys.argv[2]) + 1):
    for result in json.load(open(f"{sys.argv[1]}/round{round}.json"))["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
for command, values in times.items():
    print(command.replace(" ", "\x1f"), statistics.median(values))
EOF
}

# The lowest peak RSS in KiB of RUNS runs: peak RUNS COMMAND...
peak() {
  local runs=$1 best="" value i
  shift
  for ((i = 0; i < runs; i++)); do
    value=$( { /usr/bin/time -f "%M" "$@" >/dev/null; } 2>&1 | tail -n 1)
    if [[ -z $best || $value -lt $best ]]; then best=$value; fi
  done
  echo "$best"
}

verdict() { # verdict VALUE OP TARGET: "met" or "MISSED" (a miss is remembered in a file: this runs in $(...))
  if python3 -c "import sys; sys.exit(0 if $1 $2 $3 else 1)"; then echo met; else
    touch "$work/missed"
    echo MISSED
  fi
}

# ---- 1. One query ----
query=10.45.200.17/20
declare -A median
while read -r command value; do median[${command//$'\x1f'/ }]=$value; done < <(
  alternating "$rounds" 10 "$cli $query" "ipcalc-ng $query")
ours=${median["$cli $query"]}
theirs=${median["ipcalc-ng $query"]}
ratio=$(python3 -c "print(f'{$ours / $theirs:.3f}')")
printf 'one query %s: veradine-cli %.2f ms, ipcalc-ng %.2f ms (medians of %d runs each, alternating): ratio %s (target <= 1.1: %s)\n' \
  "$query" "$(python3 -c "print($ours * 1000)")" "$(python3 -c "print($theirs * 1000)")" $((rounds * 10)) "$ratio" \
  "$(verdict "$ratio" "<=" 1.1)"
ours=$(peak 5 "$cli" "$query")
theirs=$(peak 5 ipcalc-ng "$query")
ratio=$(python3 -c "print(f'{$ours / $theirs:.3f}')")
echo "one query $query: peak RSS veradine-cli $ours KiB, ipcalc-ng $theirs KiB (best of 5): ratio $ratio" \
  "(target <= 1.1: $(verdict "$ratio" "<=" 1.1))"

# ---- 2. Listings beside ipcalc-ng -S ----
for case in "30 10.0.0.0/8" "64 2001:db8::/48"; do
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
  median=()
  while read -r command value; do median[${command//$'\x1f'/ }]=$value; done < <(
    alternating 3 1 "$cli --split $length $prefix" "ipcalc-ng -S $length $prefix")
  ours=${median["$cli --split $length $prefix"]}
  theirs=${median["ipcalc-ng -S $length $prefix"]}
  ratio=$(python3 -c "print(f'{$ours / $theirs:.3f}')")
  printf -- '--split %s %s (%s lines): veradine-cli %.1f ms, ipcalc-ng -S %.1f ms: ratio %s (target <= 0.25: %s)\n' \
    "$length" "$prefix" "$(wc -l <"$work/veradine")" "$(python3 -c "print($ours * 1000)")" \
    "$(python3 -c "print($theirs * 1000)")" "$ratio" "$(verdict "$ratio" "<=" 0.25)"
done

# ---- 3. The formats' speed ----
declare -A bytes
commands=()
for format in text csv json; do
  option=$([[ $format == text ]] && echo "" || echo "--$format")
  bytes[$format]=$("$cli" $option --split 32 10.0.0.0/12 | wc -c)
  commands+=("$cli $option --split 32 10.0.0.0/12")
done
median=()
while read -r command value; do median[${command//$'\x1f'/ }]=$value; done < <(alternating 5 2 "${commands[@]}")
text_rate=""
for format in text csv json; do
  option=$([[ $format == text ]] && echo "" || echo "--$format")
  seconds=${median["$cli $option --split 32 10.0.0.0/12"]}
  rate=$(python3 -c "print(f'{${bytes[$format]} / $seconds / 1e6:.0f}')")
  if [[ $format == text ]]; then
    text_rate=$rate
    echo "--split 32 10.0.0.0/12 text: ${bytes[$format]} bytes in $(python3 -c "print(f'{$seconds * 1000:.0f}')") ms, $rate MB/s"
  else
    share=$(python3 -c "print(f'{$rate / $text_rate:.2f}')")
    echo "--split 32 10.0.0.0/12 $format: ${bytes[$format]} bytes in $(python3 -c "print(f'{$seconds * 1000:.0f}')") ms," \
      "$rate MB/s, $share of the text's (target >= 0.67: $(verdict "$share" ">=" 0.67))"
  fi
done

# ---- 4. Memory of the longest listing ----
floor=$(peak 5 "$cli" --version)
for option in "" --csv --json; do
  value=$(peak 2 "$cli" $option --split 32 10.0.0.0/8)
  echo "--split 32 10.0.0.0/8 ${option:-text} (16,777,216 rows): peak RSS $value KiB (--version alone: $floor KiB)" \
    "(target < 8192 KiB: $(verdict "$value" "<" 8192))"
done
[[ -e $work/missed ]] && missed=1
exit $missed
