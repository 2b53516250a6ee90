#!/usr/bin/env bash
# Builds Drel.exe and its release archive a second time, from the same source in a build tree of
# another name, and compares them with the first build's byte for byte.
#   check_reproducible.sh CMAKE SOURCE_DIR TOOLCHAIN_FILE DREL_EXE RELEASE_ZIP
set -euo pipefail
cmake=$1
source_dir=$2
toolchain=$3
exe=$4
zip=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

build=$work/another/build
"$cmake" -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DDREL_BUILD_QT=OFF -DDREL_BUILD_TESTS=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "configuring the second build"; }
"$cmake" --build "$build" --target release -j 2 >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log" >&2; fail "the second build"; }
second=$build/frontend/win32/Drel.exe
cmp "$exe" "$second" >&2 || fail "Drel.exe differs between two builds"
cmp "$zip" "$build/$(basename "$zip")" >&2 || fail "$(basename "$zip") differs between two builds"
echo "Drel.exe and $(basename "$zip") built twice, the same bytes:" \
  "$(sha256sum <"$exe" | cut -c1-16) $(sha256sum <"$zip" | cut -c1-16)"
