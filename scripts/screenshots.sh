#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# screenshots.sh [OUTDIR]
# Builds the look test and runs it on a fresh Xvfb display at scale 1 and at scale 2. The test
# checks the pictures (size, placement, colours, digit groups in line, nothing clipped) and saves
# them: main-window.png, subnet-details.png, any-prefix.png, planner.png, practice.png and
# about-box.png, and the same with "@2x".
# OUTDIR defaults to <build>/screenshots; the build directory is $VERADINE_BUILD_DIR or build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VERADINE_BUILD_DIR:-"$root/build"}
out=${1:-"$build/screenshots"}

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target test_look

mkdir -p "$out"
out=$(cd "$out" && pwd)
for scale in 1 2; do
  log="$out/test_look_x$scale.log"
  if ! QT_SCALE_FACTOR=$scale VERADINE_SCREENSHOT_DIR="$out" \
      "$root/tests/run_under_xvfb.sh" "$build/tests/test_look" >"$log" 2>&1; then
    cat "$log"
    echo "The look test failed at scale $scale; the pictures taken are in $out." >&2
    exit 1
  fi
done
echo "Screenshots (checked by the look test at scale 1 and 2):"
ls -1 "$out"/*.png
