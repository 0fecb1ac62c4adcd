#!/usr/bin/env bash
# Fetches Debian's vodovod and flobopuyo game packages and unpacks them into a cache folder, for
# their .xm music files only (test input). Idempotent: a package already unpacked is not fetched
# again. Prints the path of every .xm file found, one per line.
#   scripts/fetch-modules.sh CACHE_DIR
set -euo pipefail
cache=${1:?usage: fetch-modules.sh CACHE_DIR}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

# Test runs may fetch at the same time: one at a time unpacks.
exec 9>"$cache/.lock"
flock 9
for package in vodovod flobopuyo; do
  target="$cache/$package"
  if [ ! -f "$target/.unpacked" ]; then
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

find "$cache/vodovod" "$cache/flobopuyo" -type f -iname '*.xm' | sort
