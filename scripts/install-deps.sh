#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, and fetches the test input that comes
# from packages (scripts/fetch-modules.sh, into build/modules), so that tests need no network.
# Idempotent: it does nothing when all of them are present, so make targets and CI can call it on
# every run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

native=(cmake make g++ clang libgtest-dev libgmock-dev googletest libbenchmark-dev zlib1g-dev
        g++-mingw-w64-i686 binutils-mingw-w64-i686 xvfb x11-apps x11-utils imagemagick fonts-wine
        pulseaudio pulseaudio-utils sox e2fsprogs dpkg-dev libclang-rt-14-dev libstb-dev zip unzip)
i386=(wine wine32:i386 libpulse0:i386)

missing=()
for p in "${native[@]}" "${i386[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

"$root/scripts/fetch-modules.sh" "$root/build/modules" >/dev/null
