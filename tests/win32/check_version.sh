#!/usr/bin/env bash
# Reads Drel.exe's version record back with the cross binutils.
#   check_version.sh DREL_EXE VERSION NUMBERS    (VERSION as shown, "1.00"; NUMBERS "1,0,0,0")
set -euo pipefail
version=$2
numbers=$(sed 's/,/, */g' <<<"$3")
rc=$(i686-w64-mingw32-windres --input "$1" --input-format coff --output-format rc 2>/dev/null ||
     i686-w64-mingw32-windres -i "$1" -O rc)
fail() { echo "FAIL: $*" >&2; echo "$rc" | sed -n '/VERSIONINFO/,$p' >&2; exit 1; }
grep -q "FILEVERSION $numbers\$" <<<"$rc" || fail "FILEVERSION $3"
grep -q "PRODUCTVERSION $numbers\$" <<<"$rc" || fail "PRODUCTVERSION $3"
grep -qE 'FILETYPE (0x1|VFT_APP|1)' <<<"$rc" || fail "file type application"
grep -qi 'BLOCK "040904b0"' <<<"$rc" || fail "US English, Unicode"
for value in 'CompanyName", "The Drel developers' 'FileDescription", "Drel slot machine' \
             'LegalCopyright", "Copyright (c) 2026 The Drel developers. MIT License.' \
             'ProductName", "Drel' 'InternalName", "Drel' 'OriginalFilename", "Drel.exe' \
             "FileVersion\", \"$version\"" "ProductVersion\", \"$version\""; do
  grep -qF "$value" <<<"$rc" || fail "$value"
done
grep -qiE 'VALUE "Translation", 0x0?409, 1200|VALUE "Translation", 1033, 1200' <<<"$rc" || fail "translation 0x0409, 1200"
grep -qE '^1 ICON|ICON' <<<"$rc" || fail "icon"
echo "version record: ok"
