#!/usr/bin/env bash
# The play command: installs what building and playing need, builds the game alone (no tests) in
# build/play and opens it. A second run finds the build done and opens the game at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
exec build/play/frontend/qt/drel
