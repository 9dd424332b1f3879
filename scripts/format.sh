#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# format.sh [--check] [FILE...]
# Formats the C++ sources with clang-format and the style in .clang-format. With --check it
# changes nothing, lists the files that differ and exits 1 if any does. Without FILE arguments it
# takes every tracked *.cpp and *.h of the repository.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

check=0
if [[ "${1:-}" == "--check" ]]; then
  check=1
  shift
fi

if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed (Debian: apt-get install clang-format)." >&2
  exit 2
fi

if (($# > 0)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

if ((check == 0)); then
  clang-format --style=file -i "${files[@]}"
  exit 0
fi

# clang-format itself reports every line that would change, and fails on any. Releases lay some
# code out differently (Debian 12's 14 and Debian 13's 19): every other clang-format-N installed
# checks too, so that a change formatted on one release passes on the other.
formatters=(clang-format)
for other in $(compgen -c clang-format- | grep -E '^clang-format-[0-9]+$' | sort -u); do
  formatters+=("$other")
done
for formatter in "${formatters[@]}"; do
  if ! "$formatter" --style=file --dry-run --Werror "${files[@]}"; then
    echo "Not formatted for $formatter (see above). Run scripts/format.sh to format them; where" \
      "two releases disagree, write the code so that both lay it out alike." >&2
    exit 1
  fi
done
echo "All ${#files[@]} files formatted."
