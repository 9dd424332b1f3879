#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# web.sh [build|test|tarball]
# The web edition (web/, README "The web edition"):
#   build    the core for wasm32-wasi (preset wasm, build-wasm/) and the page (npm ci, esbuild) into
#            web/dist: index.html, app.js, style.css, veradine.wasm, and veradine.html (one file)
#   test     build, then the page's tests in Debian's Chromium (node --test web/test/*.test.mjs);
#            they compare with the command line of the dev build (build/src/cli/veradine-cli,
#            built if missing)
#   tarball  build, then build-wasm/veradine-web-<version>.tar.gz (the files of web/dist)
# Installs what it needs first (scripts/deps.sh web). npm ci installs the locked versions of
# web/package-lock.json from the npm registry (or npm's cache).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
what=${1:-build}
case "$what" in
build | test | tarball) ;;
*)
  echo "web.sh: unknown command '$what' (build, test or tarball)" >&2
  exit 2
  ;;
esac

"$root/scripts/deps.sh" web
cd "$root"
cmake --preset wasm
cmake --build --preset wasm
(cd web && npm ci --no-audit --no-fund --ignore-scripts && node build.mjs)

gzipped=0
for file in web/dist/index.html web/dist/app.js web/dist/style.css web/dist/veradine.wasm; do
  gzipped=$((gzipped + $(gzip -9c "$file" | wc -c)))
done
echo "The page loads $gzipped bytes gzip-compressed (at most 307200)."
if ((gzipped > 307200)); then
  echo "web.sh: the page is larger than 300 KB gzip-compressed" >&2
  exit 1
fi

case "$what" in
test)
  cli=${VERADINE_CLI:-$root/build/src/cli/veradine-cli}
  if [[ ! -x "$cli" ]]; then
    cmake --preset dev
    cmake --build --preset dev --target veradine-cli
  fi
  # Two test files at a time where Node.js can say so (20 and later; Debian 12's own is 18).
  concurrency=()
  if (($(node -p 'process.versions.node.split(".")[0]') >= 20)); then
    concurrency=(--test-concurrency=2)
  fi
  (cd web && VERADINE_CLI="$cli" node --test "${concurrency[@]}" test/*.test.mjs)
  ;;
tarball)
  version=$(sed -n 's/^project(Veradine VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  tarball="build-wasm/veradine-web-$version.tar.gz"
  tar -C web/dist --owner=0 --group=0 --sort=name --mtime="@0" --transform="s,^\.,veradine-web-$version," -czf "$tarball" .
  echo "$tarball"
  ;;
esac
