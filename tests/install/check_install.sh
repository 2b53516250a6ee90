#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks it as a desktop would see it: exactly the
# expected files, valid desktop entry and metainfo, and the installed program showing its window
# with the caption "Drel" and its icon. Then builds the Debian package and reads it back.
#   check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$2
work=$(mktemp -d)
trap 'kill ${game:-} ${server:-} 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
expected="bin/drel
share/applications/io.drel.Drel.desktop
share/icons/hicolor/128x128/apps/io.drel.Drel.png
share/icons/hicolor/256x256/apps/io.drel.Drel.png
share/icons/hicolor/32x32/apps/io.drel.Drel.png
share/icons/hicolor/48x48/apps/io.drel.Drel.png
share/metainfo/io.drel.Drel.metainfo.xml"
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ:"$'\n'"$actual"
echo "installed files: ok"

desktop-file-validate "$prefix/share/applications/io.drel.Drel.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/io.drel.Drel.metainfo.xml" ||
  fail "metainfo"
echo "desktop entry and metainfo: valid"

# The installed program on a virtual display.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 800x600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
read -r -u "$fd" number
export DISPLAY=:$number
"$prefix/bin/drel" >/dev/null 2>&1 &
game=$!
window=""
for _ in $(seq 600); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/"Drel"/ && /273x272/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the installed program showed no window captioned Drel"
icon=""
for _ in $(seq 300); do
  icon=$(xprop -id "$window" _NET_WM_ICON | grep '_NET_WM_ICON(CARDINAL) = ' || true)
  [ -n "$icon" ] && break
  sleep 0.1
done
[ -n "$icon" ] || fail "no window icon"
xprop -id "$window" WM_CLASS | grep -q '"Drel"' || fail "window class (StartupWMClass)"
echo "installed program: window 'Drel' with its icon"
kill "$game"

# The Debian package.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/drel_1.00_*.deb) || fail "no drel_1.00_<arch>.deb"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$contents" = "$expected" ] || fail "package files differ:"$'\n'"$contents"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libc6 fonts-liberation2 fonts-dejavu-core fonts-lato; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
echo "package $(basename "$deb"): files and dependencies ok"
