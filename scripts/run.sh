#!/usr/bin/env bash
# Installs what is missing, builds Drel and opens the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec build/default/frontend/qt/drel
