#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# Builds Veradine (and its benchmarks, so they keep compiling) with warnings as errors and runs
# every test; then builds and runs the whole suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer; then a short fuzzing run; last, the web edition in a headless browser.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

"$root/scripts/deps.sh" test
"$root/scripts/format.sh" --check

# The presets (CMakePresets.json) configure, build and test: dev in build (RelWithDebInfo, warnings
# as errors, the benchmarks compiled), asan in build-asan (Debug, ASan + UBSan).
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
cd "$root"
cmake --workflow --preset dev
cmake --workflow --preset asan

# A short fuzzing run of the value read and the text routines (clang, ASan + UBSan).
"$root/scripts/fuzz.sh" 20

# The web edition: the core for wasm32 and the page, tested in Debian's Chromium against the
# command line just built (scripts/web.sh).
"$root/scripts/web.sh" test

echo "All tests passed, plain and under ASan + UBSan."
