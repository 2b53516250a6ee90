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

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 400x400x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
trap 'kill ${game:-} $server 2>/dev/null || true' EXIT
read -r -u "$fd" number
export DISPLAY=:$number
xsetroot -solid '#3a6ea5'
"$build/tests/drel_scripted" 538 &
game=$!
shown=false
for _ in $(seq 600); do
  if xwininfo -root -tree | grep -q '"Drel"'; then shown=true; break; fi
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
