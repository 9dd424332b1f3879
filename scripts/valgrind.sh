#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# Runs Veradine under valgrind's memcheck, on the offscreen platform:
#  1. start-up: the program itself, from main() to a window shown and idle, ended after a few
#     seconds (memory errors only; a killed process has no meaningful leak report);
#  2. a scripted session: the monkey test with a small number of actions (default 500) on the real
#     window, the About box included, with a full leak check at its end.
# Builds a plain (unsanitized) Debug build in build-valgrind. Fails on any memcheck error or definite
# leak. No suppression file is needed: Qt 6.4, fontconfig and glib report nothing here.
# Usage: scripts/valgrind.sh [actions]   Logs: build-valgrind/valgrind-*.log
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
actions=${1:-500}
build="$root/build-valgrind"

"$root/scripts/deps.sh"
if ! command -v valgrind >/dev/null; then
  sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends valgrind
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$(nproc)" --target veradine test_monkey

export QT_QPA_PLATFORM=offscreen
memcheck=(valgrind --tool=memcheck --error-exitcode=99 --num-callers=30 --track-origins=yes --gen-suppressions=all)
status=0

echo "valgrind: start-up of the program"
timeout -s TERM 20 "${memcheck[@]}" --leak-check=no --log-file="$build/valgrind-startup.log" \
  "$build/veradine" || true
if ! grep -q "ERROR SUMMARY: 0 errors" "$build/valgrind-startup.log"; then
  echo "valgrind: errors at start-up, see $build/valgrind-startup.log"
  status=1
fi

echo "valgrind: scripted session of $actions actions"
if ! VERADINE_MONKEY_ACTIONS="$actions" "${memcheck[@]}" --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --log-file="$build/valgrind-session.log" \
  "$build/tests/test_monkey" randomSessions; then
  echo "valgrind: the session failed or memcheck found errors, see $build/valgrind-session.log"
  status=1
fi
grep -h "ERROR SUMMARY" "$build/valgrind-startup.log" "$build/valgrind-session.log"
exit $status
