#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# valgrind.sh [ACTIONS]
# Runs the tests labelled memcheck under valgrind's memcheck with ctest -T memcheck, in the dev
# build (build/), on the offscreen platform:
#  - startup_probe: the program's start-up from main() to the main window shown, and out again;
#  - test_monkey: seeded random sessions of ACTIONS actions in all (default 500) on the real
#    window, the About box included.
# valgrind's options and the suppression file (tests/valgrind.supp) are set in CMakeLists.txt; any
# memory error or definite leak fails the test. Logs: build/Testing/Temporary/MemoryChecker.*.log.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
actions=${1:-500}

"$root/scripts/deps.sh" memcheck
cd "$root"
# Configured after valgrind is installed, so that CTest finds it.
cmake --preset dev >/dev/null
cmake --build --preset dev --target test_monkey startup_probe
# ctest's dashboard mode (-T) reads DartConfiguration.tcl from the build directory, which a test
# preset does not lead it to (CMake 3.25): the build directory is named.
# Qt Test ends a test function after 5 minutes; under valgrind on a loaded machine the session
# takes longer, so it gets an hour.
# QT_ENABLE_REGEXP_JIT=0: PCRE2's compiled matchers (behind the planner's validators) read whole
# words past a string's end, which memcheck reports as uninitialised values; the interpreter does not.
VERADINE_MONKEY_ACTIONS="$actions" QTEST_FUNCTION_TIMEOUT=3600000 QT_ENABLE_REGEXP_JIT=0 ctest --test-dir build -T memcheck -L memcheck --output-on-failure
