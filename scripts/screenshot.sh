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
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n "$Xvfb_pid" ]] && kill "$Xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# The first free display number from :90 up.
display=90
while [[ -e "/tmp/.X11-unix/X$display" || -e "/tmp/.X$display-lock" ]]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
Xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xwininfo -root -tree 2>/dev/null | awk 'index($0, "\"Veradine\": (\"veradine\"") { print $1; exit }')
  [[ -n "$window" ]] && break
  sleep 0.1
done
if [[ -z "$window" ]]; then
  echo "The main window did not appear." >&2
  exit 1
fi
sleep 0.5 # let the first paint finish
mkdir -p "$(dirname "$output")"
QT_QPA_PLATFORM=xcb "$grab" "$window" "$output"
