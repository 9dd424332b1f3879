#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# run_under_xvfb.sh PROGRAM [ARGS...]
# Runs PROGRAM on the xcb platform of a fresh Xvfb display (24-bit colour, 96 dpi) and ends the
# display afterwards. Without Xvfb it prints why and exits 77, which CTest counts as skipped.
set -euo pipefail

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed (Debian: apt-get install xvfb xauth); this test needs a real X server."
  exit 77
fi

# Xvfb picks a free display itself and writes its number to the pipe (-displayfd), so tests
# running side by side never race for one.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true' EXIT

display=""
if ! read -r -t 10 -u "$display_fd" display || [[ -z "$display" ]]; then
  echo "Xvfb is installed but did not start within 10 s." >&2
  exit 1
fi

export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
# No desktop portal runs here; Qt 6.8's platform services would leave the pending call that asks
# for one allocated at exit, which LeakSanitizer reports under ASan.
export QT_NO_XDG_DESKTOP_PORTAL=1
"$@"
