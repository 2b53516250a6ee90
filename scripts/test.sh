#!/usr/bin/env bash
# Installs what is missing, builds Drel and runs the whole test suite:
#  - Drel.exe cross-compiled for 32-bit Windows, its tests under Wine;
#  - the release build, with the real window under Xvfb and Drel.exe under Wine;
#  - the same Linux tests under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)
windows=$PWD/build/windows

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
wineserver -k 2>/dev/null || true
