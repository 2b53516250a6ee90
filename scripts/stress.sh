#!/usr/bin/env bash
# Runs the end-to-end tests again and again on two loaded cores, as CI and a busy machine run
# them, and prints each run's result and the failing tests' output. Run it before a change to a
# test's waits or to the game's input; it is not part of CI.
#
# Usage: scripts/stress.sh [-n RUNS] [-c CPUS] [-j JOBS] [-b BUILD] [-L LABELS] [-- CTEST_ARGS]
#   -n RUNS    runs of the tests (10)
#   -c CPUS    the cores to pin the tests and the busy loops to, as taskset takes them ("12,13");
#              by default the last two this shell may use
#   -j JOBS    tests at once ($(nproc), every core of the machine, on the two)
#   -b BUILD   a configured and built test build (build/default)
#   -L LABELS  the ctest labels, a regular expression ('^(window|wine|desktop)$')
#   CTEST_ARGS further ctest options, such as -R FrontEnd to run fewer tests
# Beside the tests, one busy loop per pinned core, on those cores. The loops end with the script,
# however it ends; the run logs live in a folder of the build's that goes with them.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10 cpus="" jobs=$(nproc) build=build/default labels='^(window|wine|desktop)$'
while getopts "n:c:j:b:L:h" option; do
  case $option in
    n) runs=$OPTARG ;;
    c) cpus=$OPTARG ;;
    j) jobs=$OPTARG ;;
    b) build=$OPTARG ;;
    L) labels=$OPTARG ;;
    *) sed -n '2,15s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "stress.sh: $build is no configured test build; see the README's test section" >&2
  exit 2
fi

# The cores this shell may use, one number a line.
allowed_cpus() {
  local list range
  list=$(taskset -cp $$ | sed 's/.*: *//')
  for range in ${list//,/ }; do
    if [[ $range == *-* ]]; then seq "${range%-*}" "${range#*-}"; else echo "$range"; fi
  done
}
if [ -z "$cpus" ]; then
  cpus=$(allowed_cpus | tail -n 2 | paste -sd, -)
fi
cores=$(taskset -c "$cpus" nproc)

work=$(mktemp -d "$PWD/$build/stress.XXXXXX")
busy=()
finish() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for ((k = 0; k < cores; ++k)); do
  taskset -c "$cpus" sh -c 'while :; do :; done' &
  busy+=($!)
done

echo "stress: $runs runs of the tests labelled $labels, -j $jobs on cores $cpus," \
  "beside $cores busy loops"
passed=0
for ((run = 1; run <= runs; ++run)); do
  log=$work/run-$run.log
  start=$SECONDS
  status=0
  taskset -c "$cpus" ctest --test-dir "$build" -L "$labels" -j "$jobs" --output-on-failure \
    --no-tests=error "$@" >"$log" 2>&1 || status=$?
  summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no summary (ctest status $status)")
  echo "run $run/$runs: $summary, $((SECONDS - start)) s"
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    continue
  fi
  # Each failing test's lines: from its result line to the next test's start or result.
  awk '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
      show = $0 !~ / Passed +[0-9.]+ sec$/
    }
    /^ *Start +[0-9]+: / { show = 0 }
    /^[0-9]+% tests passed/ { show = 0 }
    show { print "    " $0 }
  ' "$log"
  sed -n '/^The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' || true
done
echo "stress: $passed of $runs runs passed on cores $cpus"
[ "$passed" -eq "$runs" ]
