#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# screenshot.sh PROGRAM OUTPUT.png
# Starts PROGRAM on a fresh Xvfb display, waits for its main window "Veradine" to be mapped,
# saves that window as OUTPUT.png, then ends the program and the display. The picture is taken
# by the build's grab_window (Qt alone; the build directory is $VERADINE_BUILD_DIR or build/).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VERADINE_BUILD_DIR:-"$root/build"}
program=$1
output=$2

grab="$build/grab_window"
if [[ ! -x "$grab" ]]; then
  cmake --build "$build" --target grab_window >/dev/null
fi

Xvfb_pid=""
program_pid=""
xvfb_log=$(mktemp)
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n "$Xvfb_pid" ]] && kill "$Xvfb_pid" 2>/dev/null || true
  rm -f "$xvfb_log"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the pipe once it accepts clients.
# A cold first start (keymap compiled on a busy machine) may take several seconds.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp >"$xvfb_log" 2>&1 &
Xvfb_pid=$!
display=""
if ! read -r -t 60 -u "$display_fd" display || [[ -z "$display" ]]; then
  cat "$xvfb_log" >&2
  echo "Xvfb did not start within 60 s." >&2
  exit 1
fi
export DISPLAY=":$display"

QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!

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
QT_QPA_PLATFORM=xcb "$grab" "$window" "$output"
