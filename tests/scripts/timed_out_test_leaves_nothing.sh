#!/usr/bin/env bash
# A test past its time leaves nothing behind: ctest kills it outright (SIGKILL, it and the
# processes below it), and still no process of it runs on and its temporary folder goes. The test
# is one of a small ctest run of its own, run by tests/own_session.sh as every test here; it makes
# a folder in its TMPDIR, starts a process in a session of its own and waits past its time. The run
# is under scripts/process_keeper.py, which lists whatever of it still runs 10 s after it.
#   timed_out_test_leaves_nothing.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
keeper=$here/../../scripts/process_keeper.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/tmp" "$work/run"
cat > "$work/run/CTestTestfile.cmake" <<EOF
add_test(past_its_time "$here/../own_session.sh" sh -c
  "mkdir \"\$TMPDIR/drel-test-made\" && touch \"$work/started\" && setsid sleep 300 & sleep 300")
set_tests_properties(past_its_time PROPERTIES TIMEOUT 3)
EOF
status=0
TMPDIR=$work/tmp python3 "$keeper" --wait 10 --list "$work/left" -- \
  ctest --test-dir "$work/run" > "$work/ctest.log" 2>&1 || status=$?
[ "$status" -ne 0 ] && grep -q 'Timeout' "$work/ctest.log" || { cat "$work/ctest.log" >&2; fail "the test did not time out"; }
[ -e "$work/started" ] || { cat "$work/ctest.log" >&2; fail "the test never made its folder"; }
[ ! -s "$work/left" ] || fail "processes of the timed-out test still running 10 s after it: $(cat "$work/left")"
left=$(find "$work/tmp" -mindepth 1 -maxdepth 3)
[ -z "$left" ] || fail "left in the run's TMPDIR: $left"
echo "timed out, and nothing left"
