#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# Checks that the linker put the code start-up does not run where src/later-code.ld says: every
# archive member the script names exists (a renamed source file would silently drop out of the
# script), and every function those members define for themselves lies in the program's
# .text.later section, after all the code start-up runs.
#   later_code_placed.sh PROGRAM SCRIPT ARCHIVE...
set -euo pipefail
program=$1 script=$2
shift 2
fail() { echo "later_code_placed: $*" >&2; exit 1; }

read -r start size < <(readelf -SW "$program" | awk '$2 == ".text.later" { print $4, $6 }') ||
  fail "$program has no .text.later section: the linker did not take $script"
start=$((16#$start)) size=$((16#$size))
((size > 0)) || fail ".text.later is empty"
end=$((start + size))

# "*libveradine_windows.a:prefix_page.cpp.o(.text ...)" -> libveradine_windows.a prefix_page.cpp.o
mapfile -t entries < <(sed -n 's/^ *\*\(libveradine_[a-z_]*\.a\):\([a-z_*]*\.cpp\.o\)(\.text .*/\1 \2/p' "$script")
((${#entries[@]} > 0)) || fail "no archive members named in $script"

# The program's functions by name; a local name defined twice (two files' static helpers) says
# nothing about either, so it is left out.
declare -A where
while read -r address type symbol; do
  [[ $type == [Tt] ]] || continue
  if [[ -n ${where[$symbol]+set} ]]; then where[$symbol]=twice; else where[$symbol]=$((16#$address)); fi
done < <(nm --defined-only "$program")

checked=0
for entry in "${entries[@]}"; do
  read -r library member <<<"$entry"
  archive=
  for candidate in "$@"; do
    [[ $(basename "$candidate") == "$library" ]] && archive=$candidate
  done
  [[ -n $archive ]] || fail "$library was not given"
  # shellcheck disable=SC2053 # the member is a glob, as in the script
  members=$(ar t "$archive" | while read -r name; do if [[ $name == $member ]]; then echo "$name"; fi; done)
  [[ -n $members ]] || fail "$script names $member, which $library does not hold"
  for name in $members; do
    # The member's own functions: those in the sections the script moves (.text, .text.unlikely).
    # An inline function or template another file also uses has a section of its own (a COMDAT
    # group) and stays where start-up may need it; so do the static initialisers start-up runs.
    while read -r symbol; do
      address=${where[$symbol]:-}
      [[ -n $address && $address != twice ]] || continue # not linked in: nothing calls it
      if ((address < start || address >= end)); then
        fail "$(c++filt "$symbol") of $name lies outside .text.later"
      fi
      checked=$((checked + 1))
    done < <(objdump -t "$archive" |
      awk -v m="$name:" '/file format/ { inside = ($1 == m); next }
        inside && match($0, /^[0-9a-f]+ ....... (\.text|\.text\.unlikely)\t[0-9a-f]+ /) && $0 ~ / F / { print $NF }')
  done
done
((checked > 0)) || fail "none of the named members' functions are in the program"
echo "later_code_placed: $checked functions of ${#entries[@]} named members lie in .text.later"
