#!/usr/bin/env bash
# The release archive from two clean copies of the tree: one in a short folder, built in UTC with
# umask 022; the other in a deeper folder of another name, built later, fourteen hours ahead of
# UTC, with umask 077. Both must give the same programs and the same archive, byte for byte. Then
# the archive's listing (names, order, modes, times), its texts, and the version resource of each
# program in it.
#   dist_test.sh SOURCE_DIR PRINT_VERSION_INFO
set -euo pipefail
source_dir="$1" print_version_info="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/selfpatch-dist-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
version="$(head -n1 "$source_dir/VERSION")"
zip_name="selfpatch-$version-win32.zip"
programs=(selfpatch mkselfpatch ipsapply)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The tree as a clean clone has it: tracked files and new ones not ignored, nothing of build/.
copy_tree() {
  mkdir -p "$1"
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
      (cd "$source_dir" && xargs -0 tar -cf - --no-recursion --ignore-failed-read) | tar -xf - -C "$1"
  else
    tar -cf - -C "$source_dir" --exclude=./build . | tar -xf - -C "$1"
  fi
}

build() {
  local tree="$1" zone="$2" mask="$3"
  copy_tree "$tree"
  (cd "$tree" && umask "$mask" && TZ="$zone" JOBS="${JOBS:-8}" scripts/build-dist.sh >"$tree.log" 2>&1) ||
    { cat "$tree.log"; echo "FAIL: the build in $tree failed"; exit 1; }
}

first="$work/a/selfpatch"
second="$work/another-folder/deeper/selfpatch-$version-source"
build "$first" UTC 022
build "$second" Pacific/Kiritimati 077

for p in "${programs[@]}"; do
  cmp "$first/build/win32/$p.exe" "$second/build/win32/$p.exe" || fail "$p.exe differs between the builds"
  # No folder of the build may be named inside.
  for tree in "$first" "$second"; do
    if grep -a -q -e "$work" "$tree/build/win32/$p.exe"; then fail "$p.exe names its build folder"; fi
  done
done
cmp "$first/build/dist/$zip_name" "$second/build/dist/$zip_name" || fail "$zip_name differs between the builds"

zip="$first/build/dist/$zip_name"
listing="$(unzip -Z "$zip" | awk '/^-/ { print $1, $7, $8, $9 }')"
expected_listing="-rw-r--r-- 27-Jan-01 00:00 selfpatch.exe
-rw-r--r-- 27-Jan-01 00:00 mkselfpatch.exe
-rw-r--r-- 27-Jan-01 00:00 ipsapply.exe
-rw-r--r-- 27-Jan-01 00:00 README.txt
-rw-r--r-- 27-Jan-01 00:00 LICENSE"
[ "$listing" = "$expected_listing" ] || fail "the archive lists
$listing
instead of
$expected_listing"
# The archive must carry no extra fields (owners, other time stamps).
if unzip -Z -v "$zip" | grep -E "length of extra field: +[1-9]" >/dev/null; then fail "the archive has extra fields"; fi

unpacked="$work/unpacked"
mkdir "$unpacked"
unzip -q "$zip" -d "$unpacked"
for p in "${programs[@]}"; do
  cmp "$unpacked/$p.exe" "$first/build/win32/$p.exe" || fail "$p.exe in the archive is not the one built"
done
cmp "$unpacked/LICENSE" <(sed 's/$/\r/' "$source_dir/LICENSE") || fail "LICENSE is not the tree's, with CR LF"
[ "$(grep -c $'\r$' "$unpacked/README.txt")" = "$(wc -l <"$unpacked/README.txt")" ] ||
  fail "README.txt has lines without CR LF"
if grep -q "@VERSION@" "$unpacked/README.txt"; then fail "README.txt has its version left out"; fi
for name in selfpatch.exe mkselfpatch.exe ipsapply.exe "zlib licence" "selfpatch $version"; do
  grep -q "$name" "$unpacked/README.txt" || fail "README.txt does not name $name"
done

describe() {
  case "$1" in
    selfpatch) echo "Self-applying patch" ;;
    mkselfpatch) echo "Makes self-applying patch programs" ;;
    ipsapply) echo "Applies and lists IPS and BPS patches" ;;
  esac
}
expected_info=""
for p in "${programs[@]}"; do
  f="$p.exe"
  expected_info+="$f: file version $version.0, product version $version.0, os 0x40004, type 1
$f: 040904B0 ProductName: selfpatch
$f: 040904B0 ProductVersion: $version
$f: 040904B0 FileDescription: $(describe "$p")
$f: 040904B0 FileVersion: $version
$f: 040904B0 OriginalFilename: $p.exe
$f: 040904B0 LegalCopyright: Copyright (C) 2027 the selfpatch developers; zlib licence
$f: translation 0409 04B0
"
done
info="$(cd "$unpacked" && "$print_version_info" "${programs[@]/%/.exe}" 2>&1)" || fail "version resources: $info"
diff <(printf '%s' "$expected_info") <(printf '%s\n' "$info") || fail "the version resources differ from the expected ones"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "the release archive $zip_name is reproducible and complete"
