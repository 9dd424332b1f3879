#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# fuzz.sh [SECONDS] [TARGET...]
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz and runs each for the given number of seconds (default 60): fuzz_text (the value read
# and the text routines), fuzz_core (the core's readers of addresses and prefixes), fuzz_cli (the
# command line's arguments, lines and modes), fuzz_plan (the plan file and CSV readers) and
# fuzz_share_code (the share code's decoder), fuzz_plan_share (plan share codes), or the targets named. The seed inputs in fuzz/corpus (fuzz_text) and fuzz/corpus-<name> (the others) are
# read; inputs that reach new code are kept in build-fuzz/corpus-<target>. A crash or a wrong
# result stops the run and leaves the input in build-fuzz/artifacts/; replay it with
#   build-fuzz/fuzz/<target> build-fuzz/artifacts/<file>
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(fuzz_text fuzz_core fuzz_cli fuzz_plan fuzz_share_code fuzz_plan_share)
fi
build="$root/build-fuzz"

"$root/scripts/deps.sh" test

# The fuzz preset (CMakePresets.json): clang, ASan + UBSan, the fuzz targets, no tests. libFuzzer
# itself runs each target below, with its seeds and where to keep what it finds.
(cd "$root" && cmake --preset fuzz >/dev/null)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

mkdir -p "$build/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in "${targets[@]}"; do
  seeds="$root/fuzz/corpus-${target#fuzz_}"
  [[ "$target" == fuzz_text ]] && seeds="$root/fuzz/corpus"
  mkdir -p "$build/corpus-$target"
  echo "== $target, $seconds s"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=512 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/" "$build/corpus-$target" "$seeds"
done
