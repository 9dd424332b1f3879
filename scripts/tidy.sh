#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# tidy.sh [BUILD_DIR]
# Runs clang-tidy with the checks in .clang-tidy over the program's sources (src/, packaging/), using the
# compile commands of BUILD_DIR (default: build-tidy, configured here if needed). Exits non-zero
# on any finding.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build-tidy"}
jobs=${TIDY_JOBS:-2}

clang_tidy=""
for candidate in clang-tidy clang-tidy-14; do
  if command -v "$candidate" >/dev/null 2>&1; then
    clang_tidy=$candidate
    break
  fi
done
if [[ -z "$clang_tidy" ]]; then
  echo "clang-tidy is not installed (Debian: apt-get install clang-tidy)." >&2
  exit 2
fi

if [[ ! -f "$build/compile_commands.json" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
# The moc and resource files that the sources include must exist.
cmake --build "$build" --target veradine_windows_autogen >/dev/null

cd "$root"
mapfile -t sources < <(git ls-files 'src/*.cpp' 'packaging/*.cpp')
echo "clang-tidy on ${#sources[@]} files with $build/compile_commands.json"
# -Wno-unknown-warning-option: the commands are the compiler's (gcc); clang does not know all of its options.
printf '%s\n' "${sources[@]}" \
  | xargs -P "$jobs" -n 1 "$clang_tidy" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null
echo "clang-tidy: no findings."
