#!/usr/bin/env bash
# Makes docs/screenshot.png: the real window, after one spin, on a plain desktop under Xvfb.
# Installs what it uses and builds the scripted game in build/default, unless given a built tree.
# Usage: scripts/screenshot.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh screenshot
build=${1:-build/default}
if [ $# -eq 0 ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" --target drel_scripted layout_values
fi

scripted=$build/tests/drel_scripted
values=$build/tests/layout_values
for program in "$scripted" "$values"; do
  if [ ! -x "$program" ]; then
    echo "screenshot.sh: $build has no $(basename "$program") ($program): give a build with the" \
      "tests (cmake --preset default), or no argument to have one built" >&2
    exit 1
  fi
done
# The window's size and the knob's middle at 96 dpi, from the layout.
read -r form_width form_height knob_x knob_y < <("$values")

. scripts/x_server.sh
trap 'kill ${game:-} ${x_server:-} 2>/dev/null || true' EXIT
start_x_server 400x400x24
xsetroot -solid '#3a6ea5'
"$scripted" 538 &
game=$!
window=""
for _ in $(seq 600); do
  window=$(xwininfo -root -tree |
    awk -v size="${form_width}x${form_height}+" '/"Drel"/ && index($0, size) {print $1; exit}')
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || { echo "screenshot.sh: the game ended without a window" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshot.sh: the game's window did not appear" >&2; exit 1; }
sleep 0.5
read -r x y < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
xdotool mousemove $((x + knob_x)) $((y + knob_y)) click 1
sleep 0.5
xdotool mousemove 10 10
sleep 0.3
# The screen's middle 300 x 300 pixels: the centred window with a margin of the desktop.
import -window root -crop 300x300+50+50 docs/screenshot.png
echo "wrote docs/screenshot.png"
