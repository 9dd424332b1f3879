#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# Builds Veradine (and its benchmarks, so they keep compiling) with warnings as errors and runs
# every test; then builds and runs the whole suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer; last, a short fuzzing run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

"$root/scripts/deps.sh" test
"$root/scripts/format.sh" --check

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERADINE_WERROR=ON \
  -DVERADINE_BENCHMARKS=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERADINE_WERROR=ON \
  -DVERADINE_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

# A short fuzzing run of the value read and the text routines (clang, ASan + UBSan).
"$root/scripts/fuzz.sh" 20

echo "All tests passed, plain and under ASan + UBSan."
