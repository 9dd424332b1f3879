#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# The pictures of Veradine's windows, taken on Xvfb (tests/run_under_xvfb.sh):
#   screenshot.sh PROGRAM OUTPUT.png   starts PROGRAM (a built or an installed veradine), waits for
#                                      its main window "Veradine" to be mapped, saves that window
#                                      as first shown and ends the program: the proof that the
#                                      program itself runs (scripts/start.sh, check-debian.sh)
#   screenshot.sh --checked [OUTDIR]   the look test (tests/test_look.cpp, through CTest at scale 1
#                                      and 2) checks and saves main-window.png, subnet-details.png,
#                                      any-prefix.png, planner.png, plan-editor.png, practice.png,
#                                      about-box.png and the same with "@2x"; copied to OUTDIR (default
#                                      <build>/screenshots)
# The build directory is $VERADINE_BUILD_DIR or build/ (the release preset when not yet made). A
# window of the real program is grabbed by the build's grab_window (Qt alone): the look test's
# pictures come from a test program, not from the program a user starts.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VERADINE_BUILD_DIR:-"$root/build"}

configure() {
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    (cd "$root" && cmake --preset release -B "$build" >/dev/null)
  fi
}

case "${1:-}" in
--checked)
  out=${2:-"$build/screenshots"}
  "$root/scripts/deps.sh" run
  configure
  cmake --build "$build" --target test_look
  if ! ctest --test-dir "$build" -L xvfb --output-on-failure; then
    echo "The look test failed; the pictures taken are in $build/screenshots." >&2
    exit 1
  fi
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  [[ "$out" == "$(cd "$build/screenshots" && pwd)" ]] || cp "$build"/screenshots/*.png "$out/"
  echo "Screenshots (checked by the look test at scale 1 and 2):"
  ls -1 "$out"/*.png
  ;;
--grab)
  # On the display run_under_xvfb.sh made: PROGRAM, its main window, the picture.
  program=$2
  output=$3
  "$program" &
  program_pid=$!
  trap 'kill "$program_pid" 2>/dev/null || true' EXIT
  window=""
  for _ in $(seq 300); do
    window=$(xwininfo -root -tree 2>/dev/null | awk 'index($0, "\"Veradine\": (\"veradine\"") { print $1; exit }')
    [[ -n "$window" ]] && break
    if ! kill -0 "$program_pid" 2>/dev/null; then
      echo "$program ended before its main window appeared." >&2
      exit 1
    fi
    sleep 0.1
  done
  if [[ -z "$window" ]]; then
    echo "The main window did not appear within 30 s." >&2
    exit 1
  fi
  sleep 0.5 # let the first paint finish
  mkdir -p "$(dirname "$output")"
  "$build/grab_window" "$window" "$output"
  ;;
"" | -*)
  echo "usage: $0 PROGRAM OUTPUT.png | --checked [OUTDIR]" >&2
  exit 2
  ;;
*)
  if [[ ! -x "$build/grab_window" ]]; then
    configure
    cmake --build "$build" --target grab_window >/dev/null
  fi
  exec "$root/tests/run_under_xvfb.sh" "$0" --grab "$1" "$2"
  ;;
esac
