#!/usr/bin/env bash
# Reads back what makes Drel.exe a release, one part at a time:
#   check_release.sh manifest DREL_EXE   the embedded manifest and each of its four parts
#   check_release.sh icons DREL_EXE      the file icon's images and the window's one image
#   check_release.sh header DREL_EXE     stripped, no time stamp, Vista subsystem, TSAWARE, ASLR, DEP
#   check_release.sh archive DREL_EXE RELEASE_ZIP VERSION   the release archive's files
set -euo pipefail
part=$1
exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

manifest() {
  # RT_MANIFEST 1, the one the loader reads for a program: well formed, and each of its parts.
  wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest.xml" 2>/dev/null &&
    [ -s "$work/manifest.xml" ] || fail "no manifest resource"
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
    "$work/manifest.xml" || fail "the manifest is not well-formed XML"
  local text
  text=$(tr -s ' \r\n\t' ' ' <"$work/manifest.xml")
  local os
  for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
            4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
            8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do  # Vista, 7, 8, 8.1, 10 and 11
    [[ $text == *"<supportedOS Id=\"{$os}\"/>"* ]] || fail "supportedOS $os"
  done
  [[ $text == *'<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>'* ]] ||
    fail "system dpi awareness (dpiAware)"
  [[ $text == *'<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">system</dpiAwareness>'* ]] ||
    fail "system dpi awareness (dpiAwareness)"
  [[ $text == *'name="Microsoft.Windows.Common-Controls" version="6.0.0.0" processorArchitecture="x86" publicKeyToken="6595b64144ccf1df"'* ]] ||
    fail "common controls 6"
  [[ $text == *'<requestedExecutionLevel level="asInvoker" uiAccess="false"/>'* ]] ||
    fail "asInvoker"
  echo "manifest: supportedOS Vista to 11, system dpi aware, common controls 6, asInvoker"
}

# The images of icon group NAME as WIDTHxHEIGHTxBITS, in the group's order.
icon_group() {
  wrestool -x --type=14 --name="$1" "$exe" -o "$work/group$1.ico" 2>/dev/null &&
    [ -s "$work/group$1.ico" ] || fail "no icon group $1"
  icotool -l "$work/group$1.ico" |
    sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1x\2x\3/' | tr '\n' ' '
}

# Byte AT of FILE, and the little-endian 32-bit word there.
byte() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
word() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

icons() {
  # The shell shows the first group: the file icon, 16 to 256 px in 32-bit colour but at 32 px,
  # where it is the window's own 16-colour image. The window's group keeps that one image.
  local file window
  file=$(icon_group 1)
  window=$(icon_group 3)
  [ "$file" = "16x16x32 24x24x32 32x32x4 48x48x32 256x256x32 " ] ||
    fail "file icon images: $file"
  [ "$window" = "32x32x4 " ] || fail "window icon images: $window"
  # At 32 px the file's image and the window's, pixel for pixel.
  local group
  for group in 1 3; do
    icotool -x --width=32 --height=32 --bit-depth=4 -o "$work/at32-$group.png" \
      "$work/group$group.ico" || fail "no 32 px image in group $group"
  done
  cmp -s "$work/at32-1.png" "$work/at32-3.png" ||
    fail "the file icon's 32 px image is not the window's"
  local first
  first=$(wrestool -l --type=14 "$exe" | head -n1)
  [[ $first == *'--name=1 '* ]] || fail "the file icon is not the first group: $first"
  # The 256 px image (its width byte 0) is held as PNG, as Vista and later read it.
  local ico=$work/group1.ico count k found=false
  count=$(od -An -tu2 -j4 -N2 "$ico" | tr -d ' ')
  for ((k = 0; k < count; k++)); do
    [ "$(byte "$ico" $((6 + 16 * k)))" = 0 ] || continue
    found=true
    [ "$(od -An -c -j $(($(word "$ico" $((6 + 16 * k + 12))) + 1)) -N3 "$ico" | tr -d ' ')" = PNG ] ||
      fail "the 256 px image is not PNG"
  done
  $found || fail "no 256 px image"
  echo "icons: file icon $file; window icon $window"
}

header() {
  local headers symbols
  headers=$(i686-w64-mingw32-objdump -p "$exe")
  symbols=$(i686-w64-mingw32-objdump -t "$exe")
  [[ $symbols == *'no symbols'* ]] || fail "a symbol table remains"
  grep -q 'symbols stripped' <<<"$headers" || fail "not marked stripped"
  grep -Eq '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970' <<<"$headers" ||
    fail "a build time in the header: $(grep '^Time/Date' <<<"$headers")"
  grep -Eqx 'MajorSubsystemVersion[[:space:]]+6' <<<"$headers" || fail "subsystem version 6"
  grep -Eqx 'MinorSubsystemVersion[[:space:]]+0' <<<"$headers" || fail "subsystem version 6.0"
  grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]+\(Windows GUI\)' <<<"$headers" ||
    fail "Windows GUI subsystem"
  local flag
  for flag in TERMINAL_SERVICE_AWARE DYNAMIC_BASE NX_COMPAT; do
    grep -Eqx "[[:space:]]+$flag" <<<"$headers" || fail "$flag"
  done
  # Moving the image needs its relocations.
  grep -Eq '^Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory' <<<"$headers" ||
    fail "no base relocations for DYNAMICBASE"
  echo "header: stripped, no time stamp, subsystem 6.0, TSAWARE, DYNAMICBASE, NXCOMPAT"
}

archive() {
  local zip=$1 version=$2
  # Exactly the four files, the program as built, Windows text files, one date.
  [ "$(unzip -Z1 "$zip" | tr '\n' ' ')" = "Drel.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt " ] ||
    fail "archive holds: $(unzip -Z1 "$zip" | tr '\n' ' ')"
  unzip -p "$zip" Drel.exe | cmp -s - "$exe" || fail "the archive's Drel.exe is not the built one"
  local text lines crlf
  for text in README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    lines=$(unzip -p "$zip" "$text" | grep -c '')
    crlf=$(unzip -p "$zip" "$text" | grep -c $'\r$' || true)
    [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end in CRLF"
  done
  unzip -p "$zip" README.txt | grep -qF "Drel $version for Windows" || fail "README.txt names no version $version"
  unzip -p "$zip" LICENSE.txt | grep -q '^MIT License' || fail "LICENSE.txt"
  # The statically linked runtimes' licences, each by a line of its own text; the read-me
  # points to them, and tells what an unsigned download meets on the first start.
  local notices notice
  notices=$(unzip -p "$zip" THIRD-PARTY-NOTICES.txt | tr -d '\r')
  for notice in \
    'The MinGW-w64 runtime' 'The right to distribute this software or to use it for any' \
    'winpthreads' 'Permission is hereby granted, free of charge, to any person obtaining' \
    'GCC RUNTIME LIBRARY EXCEPTION' 'Version 3.1, 31 March 2009' \
    'You have permission to propagate a work of Target Code formed by'; do
    grep -qF -- "$notice" <<<"$notices" ||
      fail "THIRD-PARTY-NOTICES.txt lacks: $notice"
  done
  local readme
  readme=$(unzip -p "$zip" README.txt | tr -d '\r' | tr '\n' ' ')
  for notice in 'THIRD-PARTY-NOTICES.txt' 'needs Windows Vista or later' 'is not signed' \
    'SmartScreen' '"More info", then "Run anyway"'; do
    grep -qF -- "$notice" <<<"$readme" || fail "README.txt says nothing of: $notice"
  done
  local dates
  dates=$(unzip -Z -T "$zip" | awk '/^-/ {print $7}' | sort -u)
  [ "$(wc -l <<<"$dates")" = 1 ] || fail "entries dated: $dates"
  echo "archive $(basename "$zip"): Drel.exe, README.txt, LICENSE.txt, THIRD-PARTY-NOTICES.txt, all dated $dates"
}

case $part in
  manifest | icons | header) "$part" ;;
  archive) archive "$3" "$4" ;;
  *) fail "unknown part $part" ;;
esac
