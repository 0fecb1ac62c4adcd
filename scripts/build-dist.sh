#!/usr/bin/env bash
# Builds the release archive of the tree it lies in: the three Windows programs (and nothing else
# of the Windows build) in build/win32, then build/dist/selfpatch-VERSION-win32.zip holding them,
# README.txt (docs/windows-readme.txt with the version filled in) and LICENSE, the texts with
# Windows line ends.
#
# Two builds of one commit give the same bytes: the programs carry no link time (see
# CMakeLists.txt) and no path of the build, and the archive lists its files in a fixed order, with
# one fixed time and fixed modes, and without the extra fields that would hold owners or times.
#   scripts/build-dist.sh        (JOBS: parallel build jobs, default the number of cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
version="$(head -n1 VERSION)"
win32=build/win32
cmake -S . -B "$win32" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$win32" -j "${JOBS:-$(nproc)}" --target selfpatch mkselfpatch ipsapply

stage="$(mktemp -d "${TMPDIR:-/tmp}/selfpatch-dist.XXXXXX")"
trap 'rm -rf "$stage"' EXIT
files=(selfpatch.exe mkselfpatch.exe ipsapply.exe README.txt LICENSE)
cp "$win32/selfpatch.exe" "$win32/mkselfpatch.exe" "$win32/ipsapply.exe" "$stage/"
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' docs/windows-readme.txt >"$stage/README.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE"
chmod 0644 "${files[@]/#/$stage/}"
# The archive stores local times: both in UTC, whatever the machine's zone.
TZ=UTC touch -d '2027-01-01 00:00:00' "${files[@]/#/$stage/}"

mkdir -p build/dist
zip="build/dist/selfpatch-$version-win32.zip"
rm -f "$zip"
(cd "$stage" && TZ=UTC zip -q -X -9 "$stage/release.zip" "${files[@]}")
mv "$stage/release.zip" "$zip"
echo "$zip"
