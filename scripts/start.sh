#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# Builds Veradine and starts it. Without a display it runs the program under Xvfb, saves a
# screenshot of the main window as first shown, prints the file's path and exits.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

"$root/scripts/deps.sh" run
# The release preset (CMakePresets.json): RelWithDebInfo in build, shared with the dev preset.
(cd "$root" && cmake --preset release >/dev/null)
cmake --build "$build" --target veradine grab_window

if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  exec "$build/veradine"
fi

# No display: a virtual one, and a picture of the window to prove the program runs.
shot="$build/veradine-main-window.png"
"$root/scripts/screenshot.sh" "$build/veradine" "$shot"
echo "No display found: ran Veradine under Xvfb. Screenshot of the main window: $shot"
