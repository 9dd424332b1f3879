#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# check-debian.sh SUITE            (SUITE: trixie for Debian 13, bookworm for Debian 12)
# Proves on a fresh, minimal Debian SUITE that a new user gets Veradine going with the README's
# two commands, and that its Debian package is one the distribution accepts:
#  1. mmdebstrap --variant=minbase builds a fresh SUITE tree from this machine's Debian mirror;
#  2. the committed project (HEAD, not the working tree) is cloned into it;
#  3. inside (chroot, /proc, /dev, /dev/pts and /sys mounted): scripts/start.sh (no display, so
#     it runs the program under Xvfb and saves a screenshot), then scripts/test.sh;
#  4. cpack -G DEB (two packages: veradine, the window, and veradine-cli, the command line),
#     lintian on both (no error, no warning), apt install of both, the installed
#     /usr/bin/veradine started once under Xvfb;
#  5. the installed metainfo (appstreamcli), menu entry (desktop-file-validate) and manual pages
#     (man --warnings) validated; the installed veradine-cli answers, and it and its package need
#     nothing but the C and C++ runtimes; reuse lint on the clone.
# Nothing is cached: every run starts from an empty tree, removed again at the end
# (VERADINE_KEEP_TREE=1 keeps it). The package, the screenshots and the logs are copied to
# build/check-debian-SUITE/ (or $VERADINE_CHECK_OUT). The mirror is the first Debian archive in
# this machine's apt sources (or $VERADINE_MIRROR). Needs root. Exits 0 only when every step
# passed; a tree that cannot be built for want of the network is a failure, never a pass.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if (($# != 1)) || [[ ! "$1" =~ ^[a-z]+$ ]]; then
  echo "usage: $0 SUITE   (trixie for Debian 13, bookworm for Debian 12)" >&2
  exit 2
fi
suite=$1
if [[ $(id -u) -ne 0 ]]; then
  echo "check-debian.sh needs root (mmdebstrap, chroot and mount)." >&2
  exit 2
fi

out=${VERADINE_CHECK_OUT:-"$root/build/check-debian-$suite"}
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

# ---- The machine's Debian mirror ----------------------------------------------------------------
# The first URI of a Debian archive (not the security one) in the apt sources, deb822 or one-line.
mirror=""
security=""
shopt -s nullglob
for file in /etc/apt/sources.list.d/*.sources; do
  while read -r key value; do
    [[ "$key" == "URIs:" ]] || continue
    for uri in $value; do
      uri=${uri%/}
      if [[ "$uri" == */debian-security ]]; then
        [[ -n "$security" ]] || security=$uri
      elif [[ "$uri" == */debian ]]; then
        [[ -n "$mirror" ]] || mirror=$uri
      fi
    done
  done <"$file"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f "$file" ]] || continue
  while read -r type rest; do
    [[ "$type" == "deb" ]] || continue
    rest=$(sed -E 's/\[[^]]*\] *//' <<<"$rest")
    uri=${rest%% *}
    uri=${uri%/}
    if [[ "$uri" == */debian-security ]]; then
      [[ -n "$security" ]] || security=$uri
    elif [[ "$uri" == */debian ]]; then
      [[ -n "$mirror" ]] || mirror=$uri
    fi
  done <"$file"
done
shopt -u nullglob
# VERADINE_MIRROR overrides the mirror found (and leaves out the security archive).
if [[ -n "${VERADINE_MIRROR:-}" ]]; then
  mirror=${VERADINE_MIRROR%/}
  security=""
fi
if [[ -z "$mirror" ]]; then
  echo "FAILED: no Debian mirror found in /etc/apt/sources.list(.d)." >&2
  exit 1
fi

# ---- Steps, timed --------------------------------------------------------------------------------
timings=()
started=$SECONDS
step() {
  local name=$1
  shift
  local begin=$SECONDS
  echo
  echo "==== $name"
  if ! "$@"; then
    echo "FAILED: $name (after $((SECONDS - begin)) s). Logs: $out" >&2
    exit 1
  fi
  timings+=("$(printf '%6d s  %s' $((SECONDS - begin)) "$name")")
}

step "mmdebstrap and git on this machine" "$root/scripts/deps.sh" check

work=$(mktemp -d "/var/tmp/veradine-check-$suite.XXXXXX")
tree="$work/tree"
mounts=(proc dev dev/pts sys)

# Ends what is still running inside the tree (only processes this check started there), unmounts
# in reverse order, and removes the tree only once nothing is mounted in it any more.
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  local pid
  for pid in /proc/[0-9]*; do
    if [[ "$(readlink "$pid/root" 2>/dev/null)" == "$tree" ]]; then
      kill -KILL "${pid#/proc/}" 2>/dev/null || true
    fi
  done
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    if mountpoint -q "$tree/${mounts[i]}" 2>/dev/null; then
      umount "$tree/${mounts[i]}" 2>/dev/null || umount -l "$tree/${mounts[i]}"
    fi
  done
  if grep -q " $work/" /proc/mounts; then
    echo "Something is still mounted under $work; the tree is left in place." >&2
  elif [[ "${VERADINE_KEEP_TREE:-0}" == 1 ]]; then
    echo "The tree is kept: $tree"
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# mmdebstrap in root mode: the essential packages and apt, from the mirror alone. The options it is
# given stay in the tree: dpkg need not sync every file (--dpkgopt, kept in
# /etc/dpkg/dpkg.cfg.d/99mmdebstrap), and the manual-page index need not be rebuilt after each
# install (the checks read the page itself). mmdebstrap mounts what it needs while it works and
# unmounts it again; the mounts of the checks below are this script's own.
fresh_tree() {
  if ! mmdebstrap --mode=root --variant=minbase --components=main --dpkgopt=force-unsafe-io \
    --customize-hook='echo "man-db man-db/auto-update boolean false" | chroot "$1" debconf-set-selections' \
    "$suite" "$tree" "$mirror" >"$out/mmdebstrap.log" 2>&1; then
    tail -n 20 "$out/mmdebstrap.log" >&2
    echo "Could not build a fresh $suite tree from $mirror: is the mirror reachable from this" \
      "machine (network), and is $suite a Debian suite it serves?" >&2
    return 1
  fi
  # The sources a fresh installation of SUITE has: the release, its updates and its security fixes.
  rm -f "$tree/etc/apt/sources.list"
  {
    printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' "$mirror" "$suite" "$suite"
    printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    if [[ -n "$security" ]]; then
      printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' "$security" "$suite"
      printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    fi
  } >"$tree/etc/apt/sources.list.d/debian.sources"
  cp -L /etc/resolv.conf "$tree/etc/resolv.conf"
  # The certificate authorities this machine adds to Debian's (a proxy's, a company's): the web
  # edition's npm ci reaches the npm registry through them, as on this machine.
  if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    mkdir -p "$tree/usr/local/share/ca-certificates"
    cp -L /usr/local/share/ca-certificates/*.crt "$tree/usr/local/share/ca-certificates/"
  fi
  # No service starts inside.
  printf '#!/bin/sh\nexit 101\n' >"$tree/usr/sbin/policy-rc.d"
  chmod 755 "$tree/usr/sbin/policy-rc.d"
  mount -t proc proc "$tree/proc"
  mount --bind /dev "$tree/dev"
  mount --bind /dev/pts "$tree/dev/pts"
  mount --bind /sys "$tree/sys"
}

clone_project() {
  local head
  head=$(git -C "$root" rev-parse HEAD)
  if [[ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]]; then
    echo "Note: the working tree has uncommitted changes; checked is the commit $head."
  fi
  git clone --quiet --no-hardlinks "$root" "$tree/root/veradine"
  git -C "$tree/root/veradine" checkout --quiet --detach "$head"
  echo "Cloned $head into the tree."
}

# Runs a shell command inside the tree, as root in /root/veradine, with a clean environment and
# no display.
in_tree() {
  chroot "$tree" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/veradine && $1"
}
in_tree_logged() {
  local log="$out/$1.log"
  if ! in_tree "$2" 2>&1 | tee "$log"; then
    return 1
  fi
}

readme_start() {
  in_tree_logged start 'scripts/start.sh' || return 1
  # A PNG of the window as first shown.
  if [[ "$(head -c 8 "$tree/root/veradine/build/veradine-main-window.png" | od -An -tx1 | tr -d ' \n')" \
    != 89504e470d0a1a0a ]]; then
    echo "scripts/start.sh saved no screenshot." >&2
    return 1
  fi
  cp "$tree/root/veradine/build/veradine-main-window.png" "$out/start-main-window.png"
}

build_package() {
  in_tree_logged cpack 'scripts/deps.sh package && cd build && cpack -G DEB' || return 1
  cp "$tree"/root/veradine/build/veradine_*.deb "$tree"/root/veradine/build/veradine-cli_*.deb "$out/"
}

check_tools() {
  in_tree 'apt-get install -y -qq --no-install-recommends lintian appstream desktop-file-utils man-db reuse' \
    >"$out/check-tools.log" 2>&1 || {
    tail -n 20 "$out/check-tools.log" >&2
    return 1
  }
}

# lintian as the suite has it: no error and no warning (informational tags are listed, not fatal).
run_lintian() {
  in_tree_logged lintian \
    'lintian --fail-on error,warning --display-info build/veradine_*.deb build/veradine-cli_*.deb' || return 1
  echo "lintian: no error, no warning in either package."
}

install_package() {
  # As a user would: apt resolves the dependencies and installs the recommended fonts.
  in_tree_logged install 'apt-get install -y -q ./build/veradine_*.deb ./build/veradine-cli_*.deb'
}

start_installed() {
  in_tree_logged installed 'scripts/screenshot.sh /usr/bin/veradine /root/installed-main-window.png' || return 1
  cp "$tree/root/installed-main-window.png" "$out/installed-main-window.png"
  echo "The installed program showed its main window: $out/installed-main-window.png"
}

# What can break without a build noticing: the metainfo against its menu entry and icon, the menu
# entry, the manual page, the licence files.
validate_installed() {
  in_tree '
    set -e
    id=org.veradine.Veradine
    rm -rf /tmp/package && mkdir /tmp/package && dpkg-deb -x build/veradine_*.deb /tmp/package
    appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml
    appstreamcli validate-tree --no-net /tmp/package
    desktop-file-validate /usr/share/applications/$id.desktop
    echo "desktop-file-validate: $id.desktop valid"
    test -s /usr/share/icons/hicolor/scalable/apps/$id.svg
    test -s /usr/share/icons/hicolor/256x256/apps/$id.png
    test -s /usr/share/doc/veradine/copyright && test -s /usr/share/doc/veradine/changelog.Debian.gz
    man --warnings -l /usr/share/man/man1/veradine.1.gz 2>/tmp/man-warnings >/tmp/man-page
    if [ -s /tmp/man-warnings ]; then cat /tmp/man-warnings; exit 1; fi
    grep -qE "takes +one +optional +argument" /tmp/man-page
    lexgrog /usr/share/man/man1/veradine.1.gz
  ' 2>&1 | tee "$out/validate.log"
}

# The command line as installed: it answers, its package and its program need nothing but the C and
# C++ runtimes, and
# its manual page and bash completion are where man and bash-completion look.
validate_cli_installed() {
  in_tree '
    set -e
    veradine-cli --csv 192.0.2.77/26 | grep -q ,192.0.2.127,
    # Nothing but the C and C++ runtimes, linked or depended on.
    if ldd /usr/bin/veradine-cli | grep -vE "linux-vdso|ld-linux|/libc\.so|/libm\.so|/libstdc\+\+\.so|/libgcc_s\.so"; then exit 1; fi
    if dpkg-query -s veradine-cli | grep "^Depends:" | grep -iE "qt|icu|glib|pcre"; then exit 1; fi
    echo "veradine-cli: answers; links and depends on the C and C++ runtimes alone"
    test -s /usr/share/bash-completion/completions/veradine-cli
    test -s /usr/share/doc/veradine-cli/copyright && test -s /usr/share/doc/veradine-cli/changelog.Debian.gz
    man --warnings -l /usr/share/man/man1/veradine-cli.1.gz 2>/tmp/man-warnings >/tmp/man-page
    if [ -s /tmp/man-warnings ]; then cat /tmp/man-warnings; exit 1; fi
    grep -q "EXIT STATUS" /tmp/man-page
    lexgrog /usr/share/man/man1/veradine-cli.1.gz
  ' 2>&1 | tee "$out/validate-cli.log"
}

run_reuse() {
  in_tree_logged reuse 'reuse lint'
}

echo "check-debian: a fresh Debian $suite from $mirror in $tree"
step "fresh $suite tree (mmdebstrap --variant=minbase)" fresh_tree
step "clone of the committed project" clone_project
step "README: scripts/start.sh" readme_start
step "README: scripts/test.sh" in_tree_logged test 'scripts/test.sh'
step "Debian package (cpack -G DEB)" build_package
step "lintian, appstream, desktop-file-utils, man-db, reuse in the tree" check_tools
step "lintian" run_lintian
step "apt install of both packages" install_package
step "installed program started under Xvfb" start_installed
step "metainfo, menu entry, icons, manual page" validate_installed
step "veradine-cli: answers, the C and C++ runtimes alone, manual page, completion" validate_cli_installed
step "reuse lint" run_reuse

echo
echo "check-debian $suite: all steps passed in $((SECONDS - started)) s."
printf '%s\n' "${timings[@]}"
printf '%s\n' "${timings[@]}" >"$out/timings.txt"
