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
  cmake --build --preset default -j "$(nproc)" --target drel_scripted
fi

scripted=$build/tests/drel_scripted
if [ ! -x "$scripted" ]; then
  echo "screenshot.sh: $build has no scripted game ($scripted): give a build with the tests" \
    "(cmake --preset default), or no argument to have one built" >&2
  exit 1
fi

. scripts/x_server.sh
trap 'kill ${game:-} ${x_server:-} 2>/dev/null || true' EXIT
start_x_server 400x400x24
xsetroot -solid '#3a6ea5'
"$scripted" 538 &
game=$!
shown=false
for _ in $(seq 600); do
  if xwininfo -root -tree | grep -q '"Drel"'; then shown=true; break; fi
  kill -0 "$game" 2>/dev/null || { echo "screenshot.sh: the game ended without a window" >&2; exit 1; }
  sleep 0.1
done
$shown || { echo "screenshot.sh: the game's window did not appear" >&2; exit 1; }
sleep 0.5
# The window is centred: its knob is 250, 42 pixels from the window's corner at 96 dpi.
xdotool mousemove $((200 - 273 / 2 + 250)) $((200 - 272 / 2 + 42)) click 1
sleep 0.5
xdotool mousemove 10 10
sleep 0.3
import -window root -crop 300x300+50+50 docs/screenshot.png
echo "wrote docs/screenshot.png"
