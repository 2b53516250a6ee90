#!/usr/bin/env bash
# Makes docs/screenshot.png: the real window, after one spin, on a plain desktop under Xvfb.
# Needs a built tree (scripts/test.sh or cmake --build --preset default) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
command -v import >/dev/null || { echo "needs ImageMagick: apt-get install imagemagick" >&2; exit 1; }

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 400x400x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
trap 'kill $game $server 2>/dev/null || true' EXIT
read -r -u "$fd" number
export DISPLAY=:$number
xsetroot -solid '#3a6ea5' 2>/dev/null || true
"$build/tests/drel_scripted" 538 &
game=$!
sleep 1.5
# The window is centred: its knob is 250, 42 pixels from the window's corner at 96 dpi.
xdotool mousemove $((200 - 273 / 2 + 250)) $((200 - 272 / 2 + 42)) click 1
sleep 0.5
xdotool mousemove 10 10
sleep 0.3
import -window root -crop 300x300+50+50 docs/screenshot.png
echo "wrote docs/screenshot.png"
