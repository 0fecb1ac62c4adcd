#!/usr/bin/env bash
# The toolchain's library members linked into each released program, read from the linker's map
# (PROGRAM.exe.map), must all be ones whose licence lets the program be handed out without a
# notice beside it: GCC's runtime (libgcc, libstdc++: the GCC Runtime Library Exception), the
# MinGW-w64 start-up code (libmingw32: public domain) and the import stubs of Windows' own DLLs.
# Anything else (libmingwex's functions, msvcrt.a's helpers, winpthreads) is named as a failure.
# A map made up here first shows that such a member is caught.
#   runtime_members_test.sh MAP...
set -euo pipefail

# Prints the members that are not allowed, one per line, from the map $1.
disallowed_members() {
  awk '/^Archive member included/ { inside = 1; next }
       /^(Discarded input sections|Allocating common symbols|Memory Configuration)/ { inside = 0 }
       inside && /^[^ \t]/ { print $1 }' "$1" |
    grep -E '^/usr/' | sed -E 's#.*/(lib[^/]*\.a)\(#\1(#' | sort -u |
    grep -vE '^(libgcc|libgcc_eh|libstdc\+\+|libmingw32)\.a\(' |
    grep -vE '^lib([a-z0-9_]+)\.a\(lib[a-z0-9_]+(s[0-9]+|_defs[0-9]+|h|t|_defh|_deft)\.o\)$' || true
}

work="$(mktemp -d "${TMPDIR:-/tmp}/selfpatch-members.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cat >"$work/made-up.map" <<'MAP'
Archive member included to satisfy reference by file (symbol)

/usr/i686-w64-mingw32/lib/libmingw32.a(lib32_libmingw32_a-crt0_c.o)
                              /usr/i686-w64-mingw32/lib/crt2.o (__setargv)
/usr/i686-w64-mingw32/lib/libkernel32.a(libkernel32s00151.o)
                              main.obj (GetLastError@0)
/usr/i686-w64-mingw32/lib/libmingwex.a(lib32_libmingwex_a-pow.o)
                              main.obj (pow)

Discarded input sections
MAP
if [ "$(disallowed_members "$work/made-up.map")" != "libmingwex.a(lib32_libmingwex_a-pow.o)" ]; then
  echo "FAIL: the check does not single out the libmingwex member of a made-up map"
  exit 1
fi

failures=0
for map in "$@"; do
  if [ ! -s "$map" ]; then
    echo "FAIL: no linker map $map"
    failures=$((failures + 1))
    continue
  fi
  members="$(disallowed_members "$map")"
  if [ -n "$members" ]; then
    echo "FAIL: $(basename "$map" .map) links library members that want their notice shipped:"
    echo "$members"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
