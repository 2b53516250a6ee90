#!/usr/bin/env bash
# Makes a fresh Wine prefix for the tests: no crash dialog (it would block until killed), and
# windows managed by Wine's X11 driver itself, as the tests run without a window manager; the
# screen at DPI dots per inch (96 unless given).
#   wineprefix.sh PREFIX [DPI]
set -euo pipefail
prefix=$1
dpi=${2:-96}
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
echo "Wine prefix ready: $prefix, $dpi dpi"
