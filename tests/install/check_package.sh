#!/usr/bin/env bash
# Builds the Debian package as Debian does (dpkg-buildpackage), twice at once from two fresh
# copies of the source at different paths, and checks it: the same bytes both times, lintian with
# no error or warning, a clean target that leaves the copy as it was, the package's files, a
# stripped and hardened game. Then installs it (dpkg -i when run as root on a system without drel;
# otherwise unpacked into a scratch root), starts the game from its desktop entry under Xvfb, and
# removes it again, leaving none of its files behind.
#   check_package.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
installed=""
cleanup() {
  kill ${game:-} ${x_server:-} 2>/dev/null || true
  [ -z "$installed" ] || dpkg --purge drel >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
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

# Installed as a user would, or unpacked when that would touch a system not ours to change.
if [ "$(id -u)" -eq 0 ] &&
   [ "$(dpkg-query -W -f='${Status}' drel 2>/dev/null)" != "install ok installed" ]; then
  root=""
  installed=yes
  dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
  echo "installed with dpkg -i"
else
  root=$work/unpacked
  echo "not root, or drel installed already: checking the unpacked package instead"
fi
validate_desktop_files "$root/usr/share"
check_icons "$root/usr/share/icons/hicolor"
man --warnings -l "$root/usr/share/man/man6/drel.6.gz" >/dev/null 2>"$work/man.log" &&
  [ ! -s "$work/man.log" ] || fail "manual page: $(cat "$work/man.log")"
echo "manual page: reads without warnings"

# Started as a desktop starts it: the entry's command, on the search path of games.
entry=$root/usr/share/applications/io.drel.Drel.desktop
command=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ %[fFuUick]//g')
grep -qx 'StartupNotify=true' "$entry" || fail "no StartupNotify=true"
start_display
PATH=$root/usr/games:/usr/bin:/bin DESKTOP_STARTUP_ID=drel-package-test_TIME0 \
  sh -c "exec $command" >/dev/null 2>&1 &
game=$!
expect_game_window
kill "$game"
wait "$game" 2>/dev/null || true
game=""

if [ -n "$installed" ]; then
  files=$(dpkg -L drel | while read -r f; do [ -d "$f" ] || echo "$f"; done)
  dpkg --purge drel >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge"; }
  installed=""
  left=$(while read -r f; do [ ! -e "$f" ] || echo "$f"; done <<<"$files")
  [ -z "$left" ] || fail "left after removal:"$'\n'"$left"
  [ "$(dpkg-query -W -f='${Status}' drel 2>/dev/null)" != "install ok installed" ] ||
    fail "dpkg still has drel installed"
  echo "removed: none of its $(wc -l <<<"$files") files left"
fi
