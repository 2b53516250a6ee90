#!/usr/bin/env bash
# Installs the Debian package with dpkg into a root of its own, with a package database of its
# own, never into the system this runs on: the system's database, its lock and its triggers stay
# as they are, and an interrupted run leaves nothing installed but in a scratch directory. Checks
# the installed desktop files and manual page, starts the game from its desktop entry under Xvfb,
# and purges the package, leaving none of its files behind.
#   check_installed_package.sh DEB
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'kill ${game:-} ${x_server:-} 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/lib.sh"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The root holds the game alone: what it depends on is the system's, so dpkg is told not to look
# for it there. Scripts would run chrooted into a root with no shell: the package has none.
own_dpkg() {
  local not_root=()
  [ "$(id -u)" -eq 0 ] || not_root=(--force-not-root)
  # dpkg insists on finding the system's administration programs, on a user's path or not.
  PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin \
    dpkg --root="$root" --log="$work/dpkg.log" --force-depends "${not_root[@]}" "$@"
}
installed_in_root() {
  [ "$(dpkg-query --root="$root" -W -f='${Status}' drel 2>/dev/null)" = "install ok installed" ]
}
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Eq '/(pre|post)(inst|rm)$' &&
  fail "the package has maintainer scripts, which a root of its own cannot run"
own_dpkg -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "dpkg -i"; }
installed_in_root || fail "dpkg did not record drel as installed"
echo "installed with dpkg into a root of its own"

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

files=$(own_dpkg -L drel | while read -r f; do [ -d "$root$f" ] || echo "$f"; done)
own_dpkg --purge drel >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; fail "dpkg --purge"; }
left=$(while read -r f; do [ ! -e "$root$f" ] || echo "$f"; done <<<"$files")
[ -z "$left" ] || fail "left after removal:"$'\n'"$left"
! installed_in_root || fail "dpkg still has drel installed"
echo "removed: none of its $(wc -l <<<"$files") files left"
