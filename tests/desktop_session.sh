#!/usr/bin/env bash
# Runs a command as from a terminal on a developer's desktop: DISPLAY names a running X server,
# DBUS_SESSION_BUS_ADDRESS a session bus, XDG_RUNTIME_DIR a runtime directory, and WINEPREFIX the
# user's own Wine prefix, in which a program of theirs runs. The command must not depend on any of
# these and must leave them alone: it fails here if that program did not survive it.
#   desktop_session.sh COMMAND...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/x_server.sh"
work=$(mktemp -d)
bus=""
program=""
cleanup() {
  [ -z "$program" ] || kill "$program" 2>/dev/null || true
  [ -z "${WINEPREFIX:-}" ] || TMPDIR=$work/tmp wineserver -k 2>/dev/null || true
  [ -z "$bus" ] || kill "$bus" 2>/dev/null || true
  [ -z "${x_server:-}" ] || kill "$x_server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Running, and not ended but unreaped.
running() { [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z ' "/proc/$1/stat"; }

start_x_server 1024x768x24
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
eval "$(dbus-launch --sh-syntax)"
bus=$DBUS_SESSION_BUS_PID
# The user's own Wine prefix, with a program left open in it as a user leaves one. Its server's
# folder, which Wine leaves behind, goes with the session's.
export WINEPREFIX=$work/wine WINEDEBUG=-all
mkdir "$work/tmp"
TMPDIR=$work/tmp wineboot --init >/dev/null 2>&1
TMPDIR=$work/tmp wine notepad >/dev/null 2>&1 &
program=$!
for _ in $(seq 300); do
  xwininfo -root -tree 2>/dev/null | grep -q 'Notepad' && break
  running "$program" || { echo "desktop session: the user's program did not start" >&2; exit 1; }
  sleep 0.1
done
echo "== a desktop session: DISPLAY=$DISPLAY, a session bus, WINEPREFIX=$WINEPREFIX with notepad"

status=0
"$@" || status=$?
if ! running "$program"; then
  echo "FAIL: the user's own Wine program (notepad, WINEPREFIX=$WINEPREFIX) did not survive: $*" >&2
  status=1
fi
exit "$status"
