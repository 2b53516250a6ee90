#!/usr/bin/env bash
# Reads back what makes Drel.exe a release, one part at a time:
#   check_release.sh manifest DREL_EXE   the embedded manifest and each of its four parts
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

case $part in
  manifest) "$part" ;;
  *) fail "unknown part $part" ;;
esac
