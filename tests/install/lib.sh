# What the installation tests share: validating the desktop files as installed, and watching the
# installed game show its window on a virtual display. Sourced; the caller removes $work.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The desktop entry and the metainfo under DATADIR (…/share): both validators, the metainfo's
# pedantically, with nothing left but the note that the id has capitals (it is the desktop
# entry's name, spelt the way the desktop's conventions spell such names).
validate_desktop_files() {
  local datadir=$1 report remarks
  desktop-file-validate "$datadir/applications/io.drel.Drel.desktop" || fail "desktop entry"
  report=$(appstreamcli validate --no-net --pedantic "$datadir/metainfo/io.drel.Drel.metainfo.xml") ||
    fail "metainfo: $report"
  remarks=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v 'cid-contains-uppercase-letter' || true)
  [ -z "$remarks" ] || fail "metainfo remarks:"$'\n'"$remarks"
  echo "desktop entry and metainfo: valid"
}

# The desktop's files of the game under share/: entry, metainfo and icons.
desktop_data_files() {
  local size
  echo share/applications/io.drel.Drel.desktop
  echo share/metainfo/io.drel.Drel.metainfo.xml
  for size in 16 22 24 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x${size}/apps/io.drel.Drel.png"
  done
  echo share/icons/hicolor/scalable/apps/io.drel.Drel.svg
}

# Every themed icon is a PNG of its directory's size, and the scalable one an SVG.
check_icons() {
  local hicolor=$1 size png
  for size in 16 22 24 32 48 64 128 256; do
    png=$hicolor/${size}x${size}/apps/io.drel.Drel.png
    [ "$(od -An -tx1 -j1 -N3 "$png" | tr -d ' ')" = 504e47 ] || fail "$png is no PNG"
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] ||
      fail "$png is not ${size}x${size}"
  done
  grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$hicolor/scalable/apps/io.drel.Drel.svg" ||
    fail "no scalable icon"
  echo "icons: 8 sizes and the scalable one"
}

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x_server.sh"

# Starts an X server of its own for the rest of the script.
start_display() {
  start_x_server 800x600x24 || fail "no X server"
}

# Waits for the game's window and its icon; sets $window.
expect_game_window() {
  local icon=""
  window=""
  for _ in $(seq 600); do
    window=$(shown_game_window) && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "the installed program showed no window captioned Drel"
  for _ in $(seq 300); do
    icon=$(xprop -id "$window" _NET_WM_ICON | grep '_NET_WM_ICON(CARDINAL) = ' || true)
    [ -n "$icon" ] && break
    sleep 0.1
  done
  [ -n "$icon" ] || fail "no window icon"
  [[ $(xprop -id "$window" WM_CLASS) == *'"Drel"'* ]] || fail "window class (StartupWMClass)"
  echo "installed program: window 'Drel' with its icon"
}
