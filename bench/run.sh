#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# Builds the handler benchmarks (Release, in build-bench) and runs them on the offscreen platform.
# Arguments go to Google Benchmark, e.g. --benchmark_filter=ShowSubnetDetails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"

"$root/scripts/deps.sh" bench
(cd "$root" && cmake --preset bench >/dev/null)
cmake --build "$build" -j 2 --target bench_window bench_grid bench_input_method >/dev/null

# The handlers on the main window, the grid against Qt's stock table, long text in a spin edit.
export QT_QPA_PLATFORM=offscreen
"$build/bench/bench_window" "$@"
"$build/bench/bench_grid" "$@"
"$build/bench/bench_input_method" "$@"
