#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks it as a desktop would see it: exactly the
# expected files, valid desktop entry and metainfo, the entry's command showing the game's window
# with the caption "Drel" and its icon though the prefix is not on the path; then removes it all
# with the build's uninstall target. The Debian package has its own test (check_package.sh).
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'kill ${game:-} ${x_server:-} 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/lib.sh"

# A prefix off the user's path, with a space in its name.
prefix="$work/my games"
cmake --install "$build" --prefix "$prefix" >/dev/null
expected=$({
  echo bin/drel
  echo share/man/man6/drel.6
  desktop_data_files
} | LC_ALL=C sort)
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ:"$'\n'"$actual"
echo "installed files: ok"

validate_desktop_files "$prefix/share"
check_icons "$prefix/share/icons/hicolor"

# The installed program on a virtual display, started as a desktop starts its entry.
entry=$prefix/share/applications/io.drel.Drel.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "\"$prefix/bin/drel\"" ] || fail "the entry starts $exec_line, not the installed game"
start_display
PATH=/usr/bin:/bin sh -c "exec $exec_line" >/dev/null 2>&1 &
game=$!
expect_game_window
kill "$game"
wait "$game" 2>/dev/null || true
game=""

# And removed by the build's uninstall target: no file and no folder of it left.
cmake --build "$build" --target uninstall >/dev/null || fail "the uninstall target failed"
left=$(cd "$prefix" && find . -mindepth 1)
[ -z "$left" ] || fail "left after the uninstall target:"$'\n'"$left"
echo "uninstall target: nothing left in the prefix"

