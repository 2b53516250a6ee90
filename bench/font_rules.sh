#!/usr/bin/env bash
# How much of the first frame above the textless floor is the system's font rules: Drel as it is,
# the textless floor, the floor drawing the same texts, and Drel under a font configuration of
# this script's own that holds only the folders of the window's faces (frontend/qt/qt_canvas.cpp)
# and the four settings Debian's rules give them (antialiasing, slight hinting, no subpixel order,
# the default LCD filter), with no other rule. Figures, not a test.
# Usage: bench/font_rules.sh BUILD_DIR [RUNS]   (BUILD_DIR: a release build with DREL_BUILD_BENCH)
set -euo pipefail
cd "$(dirname "$0")/.."
b=$1
runs=${2:-20}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

setting() {
  printf '  <match target="pattern"><edit mode="assign" name="%s"><%s>%s</%s></edit></match>\n' \
    "$1" "$2" "$3" "$2"
}
{
  echo '<?xml version="1.0"?>'
  echo '<fontconfig>'
  echo "  <cachedir>$scratch/cache</cachedir>"
  for folder in liberation2 dejavu lato; do echo "  <dir>/usr/share/fonts/truetype/$folder</dir>"; done
  setting antialias bool true
  setting hintstyle const hintslight
  setting rgba const none
  setting lcdfilter const lcddefault
  echo '</fontconfig>'
} >"$scratch/fonts.conf"
FONTCONFIG_FILE=$scratch/fonts.conf fc-cache
echo "Font rules: $(fc-list | wc -l) fonts under the system's rules," \
  "$(FONTCONFIG_FILE=$scratch/fonts.conf fc-list | wc -l) under the minimal ones"

# Each program measured first is the one the ratios are of: Drel as it is, then under the minimal
# rules, each against the same three others.
harness() {
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    -u FONTCONFIG_FILE -u FONTCONFIG_PATH dbus-run-session -- "$b/bench/startup_harness" --no-idle \
    "$runs" "$@" 2>/dev/null
}
drel="Drel=$b/frontend/qt/drel"
minimal="Drel, minimal font rules=FONTCONFIG_FILE=$scratch/fonts.conf $b/frontend/qt/drel"
floors=("Qt floor=$b/bench/baseline_window" "Qt floor + text=$b/bench/baseline_window_text")
harness "$drel" "${floors[@]}" "$minimal"
harness "$minimal" "${floors[@]}" "$drel"
