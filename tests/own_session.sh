#!/usr/bin/env bash
# Runs a test in a session of its own, whatever session the developer runs it from: none of the
# caller's display, buses, desktop or Wine prefix reaches it (a test that starts its own X server
# would otherwise find the developer's accessibility bus through their display, or show Wine's
# windows on their desktop), and it gets a runtime directory of its own, removed afterwards.
#   own_session.sh [--bus] [NAME=VALUE...] COMMAND...
# The settings given are made after the caller's are gone (a Wine test's prefix, say). With --bus,
# also a session bus of its own: the accessibility bus puts its socket in the runtime directory,
# so tests running side by side never share one, and settings stay in memory.
# Nothing of the test outlives it, however it ends (done, failed, timed out, interrupted): every
# process it started is ended when it ends (scripts/process_keeper.py), and its temporary files go
# in its runtime directory (TMPDIR), removed with it.
set -u
keeper=$(cd "$(dirname "$0")/../scripts" && pwd)/process_keeper.py
bus=false
if [ "${1:-}" = --bus ]; then
  bus=true
  shift
fi
for name in $(compgen -e); do
  case $name in
    DISPLAY | WAYLAND_DISPLAY | XAUTHORITY | SESSION_MANAGER | DBUS_SESSION_BUS_ADDRESS | \
      AT_SPI_BUS_ADDRESS | XDG_RUNTIME_DIR | XDG_SESSION_* | XDG_CURRENT_DESKTOP | \
      DESKTOP_SESSION | WINEPREFIX | WINEARCH | WINESERVER | WINELOADER | WINEDLL* | QT_*)
      unset "$name" ;;
  esac
done
# One folder for both, of a short name: a test's sockets go in folders below it, and a socket's
# path has at most 107 bytes.
runtime=$(mktemp -d -t drel.XXXXXX) || exit 1
export XDG_RUNTIME_DIR=$runtime TMPDIR=$runtime
while [[ ${1:-} == [A-Za-z_]*=* ]]; do
  export "${1?}"
  shift
done
if $bus; then
  exec python3 "$keeper" --remove "$runtime" -- env GSETTINGS_BACKEND=memory dbus-run-session -- "$@"
else
  exec python3 "$keeper" --remove "$runtime" -- "$@"
fi
