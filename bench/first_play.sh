#!/usr/bin/env bash
# The play command's first run as a new player meets it: a fresh clone of the checkout's commit,
# scripts/run.sh on two cores (taskset -c 0,1), timed from its start until the game's window is
# on an X server of its own. Figures, not a test. Usage: bench/first_play.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
scratch=$(mktemp -d)
x_server=
cleanup() {
  [ -z "$x_server" ] || kill "$x_server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

. scripts/x_server.sh
start_x_server 1024x768x24

times=()
for ((k = 0; k < rounds; ++k)); do
  clone=$scratch/clone-$k
  git clone -q --no-hardlinks "$PWD" "$clone"
  git -C "$clone" checkout -q "$(git rev-parse HEAD)"
  load=$(cut -d' ' -f1 /proc/loadavg)
  start=$(date +%s%N)
  # A session of its own, so the game and the build's processes end together, with a new
  # player's environment: none of the caller's toolkit, display or build settings.
  setsid env -i PATH="$PATH" HOME="$HOME" LANG=C.UTF-8 DISPLAY="$DISPLAY" \
    bash -c 'cd "$1" && exec taskset -c 0,1 scripts/run.sh >"$1/play.log" 2>&1' _ "$clone" &
  play=$!
  until shown_game_window >/dev/null; do
    if ! kill -0 "$play" 2>/dev/null; then
      echo "first_play: the play command ended without a window; see its log:" >&2
      tail -5 "$clone/play.log" >&2
      exit 1
    fi
    sleep 0.05
  done
  times+=($((($(date +%s%N) - start) / 1000000)))
  kill -- -"$play" 2>/dev/null || true
  wait "$play" 2>/dev/null || true
  echo "round $k: ${times[-1]} ms to the window, load average $load before" >&2
done
mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
median=$(((sorted[(rounds - 1) / 2] + sorted[rounds / 2]) / 2))
echo "the play command's first run, fresh clone, 2 cores: median $median ms" \
  "(${sorted[0]}..${sorted[-1]} ms, $rounds rounds, load average $(cut -d' ' -f1 /proc/loadavg))"
