#!/usr/bin/env bash
# A run of window tests interrupted midway, as by Ctrl-C in a terminal, leaves nothing behind: no
# process of it runs on, and nothing of it stays in its temporary folder. The run is a few of this
# build's window tests, a KWin desktop on Wayland among them (whose session tree once stayed in
# /tmp), by ctest in a terminal's session of its own with TMPDIR a new empty folder; once a game
# and KWin run in it and a test's folder is there, SIGINT goes to its foreground process group.
# Whatever of it still runs 30 s later is listed (and then ended) by scripts/process_keeper.py,
# which every orphan of the run comes back to.
#   interrupted_run_test.sh TESTS_BINARY_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tests_dir=$1
keeper=$here/../../scripts/process_keeper.py
work=$(mktemp -d -t drel.XXXXXX)  # short: KWin's socket goes in folders below it
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/t" "$work/run"
# A test directory of its own, so that the results of this run go there, not into the build's.
echo "include(\"$tests_dir/CTestTestfile.cmake\")" > "$work/run/CTestTestfile.cmake"
subset='^(Client/OnKWinWayland\.DraggingTheWoodMovesTheWindowByThePointersMotion/Wayland |GameWindow\.HandCursorOverTheKnobArrowElsewhere$)'
[ "$(ctest --test-dir "$work/run" -N -R "$subset" | grep -c 'Test *#')" -eq 2 ] ||
  fail "the two tests of the run are not in $tests_dir"

TMPDIR=$work/t python3 "$keeper" --wait 30 --list "$work/left" -- \
  sh -c 'echo $$ > "$0"; exec setsid ctest --test-dir "$1" -R "$2" -j 2 --output-on-failure' \
  "$work/ctest.pid" "$work/run" "$subset" > "$work/ctest.log" 2>&1 &
keeper_pid=$!
# The session's processes by name.
in_run() { [ -s "$work/ctest.pid" ] && pgrep -s "$(cat "$work/ctest.pid")" -x "$1" >/dev/null; }
underway=false
for _ in $(seq 1200); do
  if in_run drel_scripted && in_run kwin_wayland &&
    [ -n "$(find "$work/t" -name 'drel-test-*' -print -quit)" ]; then
    underway=true
    break
  fi
  kill -0 "$keeper_pid" 2>/dev/null || break
  sleep 0.1
done
$underway || { cat "$work/ctest.log" >&2; fail "the run ended or never had KWin and a game running"; }
echo "underway: $(pgrep -s "$(cat "$work/ctest.pid")" | wc -l) processes in the run's session"
kill -INT -- -"$(cat "$work/ctest.pid")"
status=0
wait "$keeper_pid" || status=$?
echo "ctest's exit status after SIGINT: $status"

if [ -s "$work/left" ]; then
  cat "$work/ctest.log" >&2
  fail "processes of the interrupted run still running 30 s after it: $(cat "$work/left")"
fi
left=$(find "$work/t" -mindepth 1 -maxdepth 3)
[ -z "$left" ] || fail "left in the run's TMPDIR: $left"
echo "nothing left"
