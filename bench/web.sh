#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# web.sh [RUNS]: builds the web edition (scripts/web.sh build) and measures it in headless Chromium
# (bench/web.mjs: navigation to the first figures, a keystroke's answer, the bytes loaded).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/web.sh" build >/dev/null
node "$root/bench/web.mjs" "${1:-30}"
