#!/usr/bin/env bash
# Fetches Debian's vodovod and flobopuyo game packages and unpacks them into a cache folder, for
# their .xm music files only (test input). The set-up (scripts/install-deps.sh) fetches them once;
# tests pass --cached, which never fetches and fails, naming the set-up, when the cache lacks a
# package, so that a test run needs no network. Idempotent: a package already unpacked is not
# fetched again. Prints the path of every .xm file found, one per line.
#   scripts/fetch-modules.sh [--cached] CACHE_DIR
set -euo pipefail
cached=0
if [ "${1:-}" = --cached ]; then
  cached=1
  shift
fi
cache=${1:?usage: fetch-modules.sh [--cached] CACHE_DIR}
packages=(vodovod flobopuyo)

if [ "$cached" = 1 ]; then
  for package in "${packages[@]}"; do
    [ -f "$cache/$package/.unpacked" ] || {
      echo "fetch-modules: the game modules of $package are not in $cache: run \`make deps\`" \
        "(scripts/install-deps.sh) once with network" >&2
      exit 1
    }
  done
else
  mkdir -p "$cache"
  # Set-ups may run at the same time: one at a time unpacks.
  exec 9>"$cache/.lock"
  flock 9
  for package in "${packages[@]}"; do
    target="$cache/$package"
    if [ ! -f "$target/.unpacked" ]; then
      echo "fetch-modules: fetching $package into $cache (test input)" >&2
      work=$(mktemp -d "$cache/.fetch.XXXXXX")
      chmod 777 "$work"  # apt's download user writes here
      # A machine whose package lists were never fetched knows no package: fetch them once.
      if ! (cd "$work" && apt-get download -qq "$package" >/dev/null 2>&1); then
        apt-get -o DPkg::Lock::Timeout=600 update -qq
        (cd "$work" && apt-get download -qq "$package" >/dev/null)
      fi
      rm -rf "$target"
      mkdir -p "$target"
      dpkg -x "$work"/"$package"_*.deb "$target"
      rm -rf "$work"
      touch "$target/.unpacked"
    fi
  done
fi

cache=$(cd "$cache" && pwd)
find "${packages[@]/#/$cache/}" -type f -iname '*.xm' | sort
