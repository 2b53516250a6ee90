#!/usr/bin/env bash
# The play command's first run as a new player meets it: a fresh clone of the checkout's commit,
# scripts/run.sh on two cores (taskset -c 0,1), timed from its start until the game's window is
# on an X server of its own. Figures, not a test. Usage: bench/first_play.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
scratch=$(mktemp -d)
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
read -r -u 3 display
export DISPLAY=:$display

times=()
for ((k = 0; k < rounds; ++k)); do
  clone=$scratch/clone-$k
  git clone -q --no-hardlinks "$PWD" "$clone"
  git -C "$clone" checkout -q "$(git rev-parse HEAD)"
  start=$(date +%s%N)
  # A session of its own, so the game and the build's processes end together.
  setsid bash -c 'cd "$1" && exec taskset -c 0,1 scripts/run.sh >"$1/play.log" 2>&1' _ "$clone" &
  play=$!
  until xwininfo -root -children 2>/dev/null | grep -q '"Drel"'; do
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
  echo "round $k: ${times[-1]} ms to the window" >&2
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "the play command's first run, fresh clone, 2 cores: median ${sorted[$((rounds / 2))]} ms" \
  "(${sorted[0]}..${sorted[-1]} ms, $rounds rounds, load average $(cut -d' ' -f1 /proc/loadavg))"
