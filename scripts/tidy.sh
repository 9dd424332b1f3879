#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# tidy.sh [BUILD_DIR]
# Runs clang-tidy with the checks in .clang-tidy over the program's sources (src/, packaging/)
# through run-clang-tidy, in parallel, with the compile commands of BUILD_DIR (default: build-tidy,
# the tidy preset, configured here if needed). Exits non-zero on any finding.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build-tidy"}
jobs=${TIDY_JOBS:-2}

if ! command -v run-clang-tidy >/dev/null 2>&1; then
  echo "run-clang-tidy is not installed (Debian: apt-get install clang-tidy, or scripts/deps.sh tidy)." >&2
  exit 2
fi

if [[ ! -f "$build/compile_commands.json" ]]; then
  (cd "$root" && cmake --preset tidy -B "$build" >/dev/null)
fi
# The moc and resource files that the sources include must exist.
cmake --build "$build" --target veradine_windows_autogen >/dev/null

# The files are picked by a pattern on their absolute paths in compile_commands.json: the program's
# own sources, not the tests, benchmarks or generated files. -Wno-unknown-warning-option: the
# commands are the compiler's (gcc); clang does not know all of its options.
run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
  "^$root/(src|packaging)/.*\.cpp\$"
echo "clang-tidy: no findings."
