#!/usr/bin/env bash
# Builds the Debian package as Debian does (dpkg-buildpackage), twice at once from two fresh
# copies of the source at different paths, and checks it: the same bytes both times, lintian with
# no error or warning, a clean target that leaves the copy as it was, the package's files, a
# stripped and hardened game. Then installs, starts and removes it in a root of its own
# (check_installed_package.sh), and keeps the package as KEEP_DIR/drel.deb when given.
#   check_package.sh SOURCE_DIR [KEEP_DIR]
set -euo pipefail
source=$(cd "$1" && pwd)
keep=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/lib.sh"

# The source as a clone has it (tracked files, and new ones not ignored), with fresh times.
copy_source() {
  mkdir -p "$1"
  if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    git -C "$source" ls-files -z --cached --others --exclude-standard |
      tar -C "$source" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$1" -xmf -
  else
    tar -C "$source" --exclude=./build -cf - . | tar -C "$1" -xmf -
  fi
}

listing() { (cd "$1" && find . | LC_ALL=C sort); }

jobs=$(($(nproc) > 3 ? $(nproc) / 2 : 1))
build_package() {
  (cd "$1" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b) >"$1.log" 2>&1 || {
    tail -n 40 "$1.log" >&2
    fail "dpkg-buildpackage in $1"
  }
}

one=$work/one/drel
two=$work/second/build/path/drel
copy_source "$one"
copy_source "$two"
listing "$one" >"$work/source-listing"
build_package "$one" &
first=$!
build_package "$two" &
second=$!
wait "$first"
wait "$second"
arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
deb=$work/one/drel_${version}_${arch}.deb
[ -f "$deb" ] || fail "no drel_${version}_${arch}.deb"
for package in drel drel-dbgsym; do
  a=$(sha256sum <"$work/one/${package}_${version}_${arch}.deb")
  b=$(sha256sum <"$work/second/build/path/${package}_${version}_${arch}.deb")
  [ "$a" = "$b" ] || fail "two builds of ${package} differ"
done
echo "package built twice, the same bytes: $(cut -c1-16 <<<"$a")…"

# Lintian at its default level: any error or warning fails; informational tags are shown.
report=$(lintian --display-info --fail-on error,warning "$work/one/drel_${version}_${arch}.changes" 2>/dev/null) ||
  fail "lintian:"$'\n'"$report"
echo "lintian: no errors or warnings${report:+; informational:}"
[ -z "$report" ] || echo "$report"

(cd "$one" && debian/rules clean >/dev/null 2>&1) || fail "debian/rules clean"
listing "$one" | diff "$work/source-listing" - >&2 || fail "the clean target left the tree changed"
echo "clean target: the tree as it was"

expected=$({
  echo usr/games/drel
  echo usr/share/doc/drel/changelog.gz
  echo usr/share/doc/drel/copyright
  echo usr/share/man/man6/drel.6.gz
  desktop_data_files | sed 's|^|usr/|'
} | LC_ALL=C sort)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
[ "$contents" = "$expected" ] || fail "package files differ:"$'\n'"$contents"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libc6 fonts-liberation2 fonts-dejavu-core fonts-lato; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section games"
dpkg-deb -x "$deb" "$work/unpacked"
game_file=$work/unpacked/usr/games/drel
# Read whole before matching: grep -q would end a pipe early and fail it under pipefail.
sections=$(readelf -W -S "$game_file")
dynamic=$(readelf -W -d -h --dyn-syms "$game_file")
! grep -q '\.symtab' <<<"$sections" || fail "the game is not stripped"
grep -q 'BIND_NOW' <<<"$dynamic" || fail "the game is not linked with -z now"
grep -q 'DYN (Position-Independent Executable' <<<"$dynamic" || fail "not PIE"
grep -q '__stack_chk_fail' <<<"$dynamic" || fail "no stack protector"
echo "package $(basename "$deb"): files, dependencies, stripped and hardened game ok"

# Installed, started and removed in a root of its own.
"$(dirname "$0")/check_installed_package.sh" "$deb"
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$deb" "$keep/drel.deb"
fi
