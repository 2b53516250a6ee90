#!/usr/bin/env bash
# A configure with the tests where a tool and a library are missing stops with one message naming
# each, with its package and the command that installs them. They are hidden in a mount namespace
# of this test's own: clang-format and dbus-run-session covered by /dev/null, and the XTEST header
# left out of a copy of X11's extension headers. Needs root for the mounts; exits 77 (skipped)
# without it.
#   missing_dependencies_test.sh SOURCE_DIR
set -euo pipefail
if [ -z "${DREL_PRIVATE_MOUNTS:-}" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: hiding installed files needs root"
    exit 77
  fi
  exec env DREL_PRIVATE_MOUNTS=1 unshare --mount --propagation private "$0" "$@"
fi
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for program in clang-format dbus-run-session; do
  mount --bind /dev/null "$(readlink -f "$(command -v "$program")")"
done
extensions=/usr/include/X11/extensions
mkdir "$work/extensions"
cp -a "$extensions"/. "$work/extensions"
rm "$work/extensions"/XTest.h
mount --bind "$work/extensions" "$extensions"

status=0
cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || { cat "$work/configure.log" >&2; fail "the configure succeeded"; }
message=$(sed -n '/The tests need what is not installed here:/,/scripts\/deps.sh test/p' "$work/configure.log")
[ -n "$message" ] || { cat "$work/configure.log" >&2; fail "no message naming what is missing"; }
expected=$(printf '%s\n' \
  "  X11's XTEST library (Xtst) (package libxtst-dev)" \
  "  clang-format (package clang-format)" \
  "  dbus-run-session (package dbus-bin)")
named=$(grep '(package ' <<<"$message" | sed 's/^ */  /')
[ "$named" = "$expected" ] || fail "the message names, instead of the three hidden:"$'\n'"$named"
! grep -q 'target was not found' "$work/configure.log" || fail "errors about missing targets too"
echo "$message"
