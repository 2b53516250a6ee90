#!/bin/sh
# Runs a command on a session bus of its own, with a runtime directory of its own: the
# accessibility bus puts its socket there, so tests running side by side never share one,
# and its settings stay in memory, so nothing is left behind.
set -u
runtime=$(mktemp -d) || exit 1
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime GSETTINGS_BACKEND=memory dbus-run-session -- "$@"
