#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# deps.sh [PURPOSE...]
# Installs the Debian packages that Veradine needs for PURPOSE, skipping those already present,
# with apt-get (through sudo when not run as root). The names exist on Debian 13 and Debian 12
# alike; no compiler version is pinned, each release brings its own default.
#   run      build the program and start it (under Xvfb when there is no display)
#   test     everything the test command uses: run, plus the test display, clang with its
#            sanitizer and fuzzer runtimes, Google Benchmark, clang-format and git, and the
#            independent implementations the core and the command line are checked against
#            (Python's ipaddress module, ipcalc-ng), and pdftotext for the printed pages
#   bench    the benchmarks: Google Benchmark, GNU time, hyperfine, and the peers they are
#            measured against (python3, ipcalc-ng)
#   package  build the Debian package with cpack (dpkg-shlibdeps, and file, which cpack uses to
#            find the programs to examine)
#   tidy     clang-tidy (with run-clang-tidy), for scripts/tidy.sh
#   memcheck valgrind, which ctest -T memcheck runs (scripts/valgrind.sh)
#   check    what scripts/check-debian.sh needs on this machine: mmdebstrap, to build the fresh
#            tree, and git, to clone the project into it
#   all      all of these but check (what a call without PURPOSE installs)
set -euo pipefail

# Build and start: a compiler, CMake, Ninja, Qt Widgets and the X tools that let scripts/start.sh
# show the window on a virtual display and take its picture. The fonts are the design's faces
# (or their metric twins) and the fallback.
run=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev
  xvfb xauth x11-utils
  fonts-dejavu-core fonts-liberation
)
# The test command: the format check and the tests list files with git; the look test runs on
# Xvfb; the benchmarks must keep building; the fuzz run needs clang and its runtimes; the
# differential tests run Python's ipaddress and ipcalc-ng beside the core.
test=(
  "${run[@]}"
  git clang-format
  libbenchmark-dev
  clang libclang-rt-dev
  python3 ipcalc-ng python3-jsonschema
  # The printed plan's PDF read back as text (pdftotext).
  poppler-utils
)
bench=("${run[@]}" libbenchmark-dev time hyperfine python3 ipcalc-ng)
package=("${run[@]}" dpkg-dev file)
tidy=("${run[@]}" clang-tidy)
memcheck=("${test[@]}" valgrind)
check=(mmdebstrap git)

if (($# == 0)); then
  set -- all
fi
packages=()
for purpose in "$@"; do
  case "$purpose" in
  run) packages+=("${run[@]}") ;;
  test) packages+=("${test[@]}") ;;
  package) packages+=("${package[@]}") ;;
  bench) packages+=("${bench[@]}") ;;
  tidy) packages+=("${tidy[@]}") ;;
  memcheck) packages+=("${memcheck[@]}") ;;
  check) packages+=("${check[@]}") ;;
  all) packages+=("${test[@]}" "${bench[@]}" "${package[@]}" "${tidy[@]}" "${memcheck[@]}") ;;
  *)
    echo "deps.sh: unknown purpose '$purpose' (run, test, bench, package, tidy, memcheck, check or all)" >&2
    exit 2
    ;;
  esac
done

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
