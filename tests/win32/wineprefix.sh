#!/usr/bin/env bash
# Finds or makes the Wine prefix for the tests: no crash dialog (it would block until killed),
# and windows placed by Wine's X11 driver itself, as the tests without a window manager need, or
# with WINDOWS managed left to the window manager as in a prefix Wine makes by default, for the
# tests under one; the screen at DPI dots per inch (96 unless given); the user's colours the
# classic Windows scheme, or with SCHEME contrast a high-contrast scheme of light colours on
# black. A prefix this made whole is kept for the next run; any other is made afresh.
#   wineprefix.sh PREFIX [DPI] [classic|contrast] [unmanaged|managed]
set -euo pipefail
prefix=$1
dpi=${2:-96}
scheme=${3:-classic}
windows=${4:-unmanaged}
case $windows in
  unmanaged) driver='"Managed"="N"
"Decorated"="N"' ;;
  managed) driver='' ;;
  *) echo "wineprefix.sh: unknown window mode '$windows'" >&2; exit 2 ;;
esac

# The system colours by their registry names, index order; then what the contrast scheme changes.
classic_colors='Scrollbar=192 192 192
Background=0 128 128
ActiveTitle=0 0 128
InactiveTitle=128 128 128
Menu=192 192 192
Window=255 255 255
WindowFrame=0 0 0
MenuText=0 0 0
WindowText=0 0 0
TitleText=255 255 255
ActiveBorder=192 192 192
InactiveBorder=192 192 192
AppWorkSpace=128 128 128
Hilight=0 0 128
HilightText=255 255 255
ButtonFace=192 192 192
ButtonShadow=128 128 128
GrayText=128 128 128
ButtonText=0 0 0
InactiveTitleText=192 192 192
ButtonHilight=255 255 255
ButtonDkShadow=0 0 0
ButtonLight=192 192 192
InfoText=0 0 0
InfoWindow=255 255 225
ButtonAlternateFace=180 180 180
HotTrackingColor=0 0 255
GradientActiveTitle=16 132 208
GradientInactiveTitle=181 181 181
MenuHilight=0 0 128
MenuBar=192 192 192'
contrast_colors='TitleText=255 255 0
HilightText=0 255 255
ButtonFace=0 0 0
ButtonShadow=0 255 0
ButtonHilight=255 255 128
ButtonDkShadow=255 128 0
ButtonLight=0 128 255'
case $scheme in
  classic) colors=$classic_colors ;;
  contrast) colors=$(printf '%s\n%s' "$classic_colors" "$contrast_colors") ;;
  *) echo "wineprefix.sh: no colour scheme $scheme" >&2; exit 2 ;;
esac
ready="$prefix/drel-tests-ready"
if [ "$(cat "$ready" 2>/dev/null)" = "$dpi dpi, $scheme colours, windows $windows" ]; then
  echo "Wine prefix kept: $prefix, $dpi dpi, $scheme colours, windows $windows"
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
$driver

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:$(printf %08x "$dpi")

[HKEY_CURRENT_USER\Control Panel\Colors]
$(sed -E 's/^([A-Za-z]+)=(.*)$/"\1"="\2"/' <<<"$colors")
REG
wine regedit "$prefix/drel-tests.reg" >/dev/null 2>&1
wineserver --wait
echo "$dpi dpi, $scheme colours, windows $windows" > "$ready"
echo "Wine prefix ready: $prefix, $dpi dpi, $scheme colours, windows $windows"
