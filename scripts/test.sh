#!/usr/bin/env bash
# Installs what is missing, builds Drel and runs the whole test suite:
#  - Drel.exe cross-compiled for 32-bit Windows, its tests under Wine;
#  - the release build, with the real window under Xvfb and Drel.exe under Wine;
#  - the same Linux tests under the address and undefined-behaviour sanitizers (Drel.exe's, the
#    same program, once only);
#  - beside all that, a fresh Debian 12 root where the play command and this command's set-up
#    must work as on a new machine (tests/fresh_machine). That needs root: without it, and with
#    DREL_FRESH_MACHINE=skip (for this command run inside such a root), it is left out with a
#    notice, but never in CI (CI set, as .ci/run sets it), where it fails instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)
windows=$PWD/build/windows

fresh=""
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

if [ -n "$not_fresh" ]; then
  echo "== fresh machine: not checked ($not_fresh)"
else
  mkdir -p build
  fresh_log=$PWD/build/fresh-machine.log
  # Its own process group, so that an early failure here ends it, and it unmounts what it mounted.
  setsid tests/fresh_machine/check_fresh_machine.sh "$PWD" > "$fresh_log" 2>&1 &
  fresh=$!
  trap 'kill -TERM -- -$fresh 2>/dev/null; wait $fresh 2>/dev/null' EXIT
fi

echo "== windows"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"

for preset in default sanitize; do
  echo "== $preset"
  cmake --preset "$preset" -DDREL_WINDOWS_BUILD="$windows" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# The Wine servers of the tests' own prefixes, and only theirs, need not linger.
for prefix in build/*/wineprefix*; do
  [ -f "$prefix/system.reg" ] && WINEPREFIX=$PWD/$prefix wineserver -k 2>/dev/null || true
done

if [ -n "$fresh" ]; then
  echo "== fresh machine"
  status=0
  wait "$fresh" || status=$?
  trap - EXIT
  cat "$fresh_log"
  exit "$status"
fi
