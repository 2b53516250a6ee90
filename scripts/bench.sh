#!/usr/bin/env bash
# Builds in release mode and prints the benchmark figures: Drel against its toolkit's floor.
# Figures, not tests: nothing here passes or fails. Usage: scripts/bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
scripts/deps.sh bench
jobs=${JOBS:-$(nproc)}
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DDREL_BUILD_BENCH=ON -DDREL_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j "$jobs"
cmake -S . -B build/bench-windows --toolchain cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  -DDREL_BUILD_BENCH=ON -DDREL_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench-windows -j "$jobs"
prefix=$PWD/build/bench-windows/wineprefix
[ -d "$prefix" ] || tests/win32/wineprefix.sh "$prefix" >/dev/null

echo "# Drel benchmarks, $(date -u +%Y-%m-%d), $(nproc) cores"
echo
echo "## The core's own work (Google Benchmark)"
build/bench/bench/core_bench --benchmark_min_time=0.2 2>/dev/null | grep -E '^(Outline|Spin|Benchmark|-)'
echo
echo "## Click to pixels (in process, Xvfb)"
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" build/bench/bench/click_latency 2>/dev/null
echo
echo "## Whole processes (Xvfb, alternating runs, timed by the X server's events)"
b=build/bench
# On a session bus of their own, as on a desktop: without one, each toolkit program would have
# D-Bus launch a bus at start-up, or not, as it chooses.
dbus-run-session -- build/bench/bench/startup_harness "$runs" "Drel=$b/frontend/qt/drel" "Qt floor=$b/bench/baseline_window" \
  "Qt floor + text=$b/bench/baseline_window_text" "Xlib floor=$b/bench/floor_xlib $PWD/assets" \
  -- "$prefix" "Drel.exe=build/bench-windows/frontend/win32/Drel.exe" \
  "Win32 floor=build/bench-windows/bench/baseline_win32.exe" 2>/dev/null
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
