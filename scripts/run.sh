#!/usr/bin/env bash
# The play command: installs what building and playing need, builds the game alone (no tests) in
# build/play and opens it. A second run finds the build done and opens the game at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
# A play build configured for Make, as it was before, is configured anew for Ninja: CMake keeps
# a build folder's generator. Its install manifest stays, for the uninstall target.
if [ -f build/play/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' build/play/CMakeCache.txt; then
  rm -rf build/play/CMakeCache.txt build/play/CMakeFiles
fi
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
exec build/play/frontend/qt/drel
