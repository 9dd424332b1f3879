#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# The one way Veradine's tests and scripts get an X server: Xvfb, 24-bit colour at 96 dpi.
#   run_under_xvfb.sh PROGRAM [ARGS...]          PROGRAM on a display of its own, ended afterwards
#   run_under_xvfb.sh --start STATE              starts a display and writes its number to STATE
#   run_under_xvfb.sh --on STATE PROGRAM [ARGS]  PROGRAM on the display STATE names
#   run_under_xvfb.sh --stop STATE               ends that display
# CTest starts one display for all the tests that need a real X server (the fixture xvfb in
# tests/CMakeLists.txt: --start as its setup, --stop as its cleanup) and runs each with --on.
# PROGRAM runs on the xcb platform. Where Xvfb is missing, --start says so and records no display,
# and PROGRAM is not run: the exit status is then 77, which CTest counts as skipped.
#
# Why not xvfb-run: it starts a server per command, and with -a it guesses a free display number,
# which races with other builds on the same machine; Xvfb -displayfd picks a free one itself.
set -euo pipefail

skip() {
  echo "SKIP: $1; this test needs a real X server."
  exit 77
}

# Starts Xvfb detached from the caller's output (CTest waits for the setup's output to close) and
# prints "DISPLAY PID" once the server accepts clients.
start_server() {
  local log=$1 display_fd display=""
  # Xvfb writes the number of the display it found free to this pipe once it accepts clients. A cold
  # first start (keymap compiled on a busy machine) may take several seconds.
  exec {display_fd}<> <(:)
  setsid Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
    </dev/null >"$log" 2>&1 &
  local pid=$!
  if ! read -r -t 60 -u "$display_fd" display || [[ -z "$display" ]]; then
    cat "$log" >&2
    echo "Xvfb is installed but did not start within 60 s." >&2
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
  exec {display_fd}<&-
  echo ":$display $pid"
}

stop_server() {
  local pid=$1
  kill "$pid" 2>/dev/null || return 0
  # Wait until it is gone (it is not our child when started by an earlier --start).
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

run_on() {
  export DISPLAY=$1
  shift
  export QT_QPA_PLATFORM=xcb
  # No desktop portal runs here; Qt 6.8's platform services would leave the pending call that asks
  # for one allocated at exit, which LeakSanitizer reports under ASan.
  export QT_NO_XDG_DESKTOP_PORTAL=1
  "$@"
}

case "${1:-}" in
--start)
  state=$2
  # A display left by a run that was interrupted before its cleanup is ended first.
  if [[ -s "$state" ]]; then
    read -r _ old_pid <"$state" || true
    [[ -n "${old_pid:-}" ]] && stop_server "$old_pid"
  fi
  rm -f "$state"
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed: the tests that need a real X server will be skipped."
    exit 0
  fi
  read -r display pid < <(start_server "$state.log")
  echo "$display $pid" >"$state"
  echo "Xvfb on display $display (pid $pid)"
  ;;
--stop)
  state=$2
  if [[ -s "$state" ]]; then
    read -r display pid <"$state"
    stop_server "$pid"
    echo "Xvfb on display $display ended"
  fi
  rm -f "$state" "$state.log"
  ;;
--on)
  state=$2
  shift 2
  [[ -s "$state" ]] || skip "no display in $state (Xvfb missing, or the fixture's xvfb_start did not run)"
  read -r display _ <"$state"
  run_on "$display" "$@"
  ;;
*)
  command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (Debian: apt-get install xvfb xauth)"
  log=$(mktemp)
  read -r display pid < <(start_server "$log")
  trap 'stop_server "$pid"; rm -f "$log"' EXIT
  status=0
  run_on "$display" "$@" || status=$?
  exit "$status"
  ;;
esac
