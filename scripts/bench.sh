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
# D-Bus launch a bus at start-up, or not, as it chooses. No desktop's settings nor a font
# configuration of the caller's reach them but those a row names.
harness() {
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    -u FONTCONFIG_FILE -u FONTCONFIG_PATH dbus-run-session -- $b/bench/startup_harness "$@" 2>/dev/null
}
harness "$runs" "Drel=$b/frontend/qt/drel" "Qt floor=$b/bench/baseline_window" \
  "Qt floor + text=$b/bench/baseline_window_text" "Xlib floor=$b/bench/floor_xlib $PWD/assets" \
  -- "$prefix" "Drel.exe=build/bench-windows/frontend/win32/Drel.exe" \
  "Win32 floor=build/bench-windows/bench/baseline_win32.exe"
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true

# The Noto fonts a GNOME or Plasma desktop pulls in (about 2,400 more fonts), unpacked into a
# font folder of the benchmark's own and added to the system's configuration, with caches of its
# own: the machine's own fonts stay as they are.
noto=$PWD/build/bench/noto
if [ ! -f "$noto/fonts.conf" ]; then
  rm -rf "$noto" && mkdir -p "$noto/debs"
  (cd "$noto/debs" && apt-get download fonts-noto-core fonts-noto-extra fonts-noto-ui-core \
    fonts-noto-ui-extra 2>/dev/null)
  for deb in "$noto"/debs/*.deb; do dpkg-deb -x "$deb" "$noto/root"; done
  printf '%s\n' '<?xml version="1.0"?>' '<fontconfig>' "  <cachedir>$noto/cache</cachedir>" \
    '  <include>/etc/fonts/fonts.conf</include>' "  <dir>$noto/root/usr/share/fonts</dir>" \
    '</fontconfig>' >"$noto/fonts.conf.new"
  FONTCONFIG_FILE=$noto/fonts.conf.new fc-cache "$noto/root/usr/share/fonts"
  mv "$noto/fonts.conf.new" "$noto/fonts.conf"
fi
with_noto="FONTCONFIG_FILE=$noto/fonts.conf"
echo
echo "With the Noto fonts: $(env -u FONTCONFIG_FILE fc-list | wc -l) fonts without them," \
  "$(FONTCONFIG_FILE=$noto/fonts.conf fc-list | wc -l) with them"
harness --no-idle "$runs" "Drel, Noto=$with_noto $b/frontend/qt/drel" \
  "Qt floor, Noto=$with_noto $b/bench/baseline_window" "Qt floor=$b/bench/baseline_window" \
  "Drel=$b/frontend/qt/drel"

# A desktop's settings: against the textless floor run without them, and with them.
for desktop in GNOME KDE; do
  echo
  echo "Under XDG_CURRENT_DESKTOP=$desktop"
  harness --no-idle "$runs" "Drel, $desktop=XDG_CURRENT_DESKTOP=$desktop $b/frontend/qt/drel" \
    "Qt floor=$b/bench/baseline_window" \
    "Qt floor, $desktop=XDG_CURRENT_DESKTOP=$desktop $b/bench/baseline_window" \
    "Drel=$b/frontend/qt/drel"
done
echo
echo "## The system's font rules"
bench/font_rules.sh "$b" "$runs"
echo
echo "## The play command's first run"
bench/first_play.sh 3
