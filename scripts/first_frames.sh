#!/usr/bin/env bash
# Remakes the reference pictures of the first frame (tests/first_frames/*.png) from a built tree:
# the Qt program at 96, 120, 144 and 192 dpi and, when the tree was configured with a windows
# build, Drel.exe under Wine at the same densities.
# Usage: scripts/first_frames.sh [BUILD_DIR]   (default: build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
DREL_REMAKE_FIRST_FRAMES=1 ctest --test-dir "$build" -R 'FirstFrame' --output-on-failure
git status --short tests/first_frames
