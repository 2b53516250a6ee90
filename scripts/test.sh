#!/usr/bin/env bash
# Installs what is missing, builds Drel and runs the whole test suite:
#  - Drel.exe cross-compiled for 32-bit Windows, its tests under Wine;
#  - the release build, with the real window under Xvfb and Drel.exe under Wine;
#  - the same Linux tests under the address and undefined-behaviour sanitizers (Drel.exe's, the
#    same program, once only);
#  - after all that, a fresh Debian 12 root where the play command, this command's set-up and this
#    command itself must work as on a new machine (tests/fresh_machine). That needs root: without
#    it, and with DREL_FRESH_MACHINE=skip (for this command run inside such a root), it is left out
#    with a notice, but never in CI (CI set, as .ci/run sets it), where it fails instead.
# Nothing of a run outlives it, however it ends: every process it started is ended with it, and
# the tests' temporary files are in a folder of the run's own, removed with it
# (scripts/process_keeper.py).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DREL_TEST_RUN:-}" ]; then
  scripts/deps.sh test
  DREL_TEST_RUN=$$ exec python3 scripts/process_keeper.py --temp -- "$0" "$@"
fi
jobs=$(nproc)
start=$SECONDS
took() { echo "   ($((SECONDS - start)) s since the start)"; }
windows=$PWD/build/windows

in_ci=false
[ -n "${CI:-}" ] && [ "${CI:-}" != false ] && in_ci=true
not_fresh=""
if ! $in_ci && [ "${DREL_FRESH_MACHINE:-}" = skip ]; then
  not_fresh="DREL_FRESH_MACHINE=skip"
elif ! $in_ci && [ "$(id -u)" -ne 0 ]; then
  not_fresh="making a fresh Debian root needs root; CI checks it"
fi

# Said at once rather than by tests failing midway with "No space left on device": the builds
# take about 5 GiB, and the fresh root about 8 GiB more at its peak.
needed_gib=4
[ -n "$not_fresh" ] || needed_gib=12
for dir in "$PWD" "${TMPDIR:-/tmp}"; do
  free_gib=$(df -Pk "$dir" | awk 'NR == 2 {print int($4 / 1048576)}')
  if [ "$free_gib" -lt "$needed_gib" ]; then
    echo "test.sh: $free_gib GiB free on the disk of $dir; the tests need about $needed_gib GiB" >&2
    exit 1
  fi
done

echo "== windows"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs" --output-on-failure
took

for preset in default sanitize; do
  echo "== $preset"
  cmake --preset "$preset" -DDREL_WINDOWS_BUILD="$windows" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" --output-on-failure
  took
done

# After the suite, not beside it: its own run of the suite would take half the cores from the
# window tests, whose timing a loaded machine upsets.
if [ -n "$not_fresh" ]; then
  echo "== fresh machine: not checked ($not_fresh)"
else
  echo "== fresh machine (its log: build/fresh-machine.log, its steps' logs: build/fresh-machine/)"
  mkdir -p build
  tests/fresh_machine/check_fresh_machine.sh "$PWD" 2>&1 | tee build/fresh-machine.log
  took
fi
