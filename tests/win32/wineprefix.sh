#!/usr/bin/env bash
# Finds or makes the Wine prefix for the tests: no crash dialog (it would block until killed),
# and windows managed by Wine's X11 driver itself, as the tests run without a window manager; the
# screen at DPI dots per inch (96 unless given). A prefix this made whole is kept for the next run;
# any other is made afresh.
#   wineprefix.sh PREFIX [DPI]
set -euo pipefail
prefix=$1
dpi=${2:-96}
ready="$prefix/drel-tests-ready"
if [ "$(cat "$ready" 2>/dev/null)" = "$dpi dpi" ]; then
  echo "Wine prefix kept: $prefix, $dpi dpi"
  exit 0
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1
wineserver --wait
cat > "$prefix/drel-tests.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:$(printf %08x "$dpi")
REG
wine regedit "$prefix/drel-tests.reg" >/dev/null 2>&1
wineserver --wait
echo "$dpi dpi" > "$ready"
echo "Wine prefix ready: $prefix, $dpi dpi"
