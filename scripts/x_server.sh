# An X server of a script's own, the one way every script here starts one. Sourced.
# start_x_server SIZE [LOG]: Xvfb with a screen of SIZE (WIDTHxHEIGHTxDEPTH) on a display number
# it picks itself; exports DISPLAY and sets x_server to its process id. Fails, saying so, when the
# server ends or has named no display within 60 s.
start_x_server() {
  local size=$1 log=${2:-/dev/null} fd number=""
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "$size" -nolisten tcp -noreset >"$log" 2>&1 &
  x_server=$!
  for _ in $(seq 60); do
    read -r -t 1 -u "$fd" number && break
    kill -0 "$x_server" 2>/dev/null || break
  done
  exec {fd}<&-
  if [ -z "$number" ]; then
    kill "$x_server" 2>/dev/null || true
    x_server=""
    echo "the X server (Xvfb) did not start${log:+, see $log}" >&2
    return 1
  fi
  export DISPLAY=:$number
}

# shown_game_window: prints the id of the game's window once it shows on $DISPLAY (a viewable
# window captioned Drel, the question boxes being none at start); fails while there is none.
shown_game_window() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/"Drel"/ {print $1}'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
