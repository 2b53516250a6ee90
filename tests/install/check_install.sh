#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks it as a desktop would see it: exactly the
# expected files, valid desktop entry and metainfo, and the installed program showing its window
# with the caption "Drel" and its icon. The Debian package has its own test (check_package.sh).
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'kill ${game:-} ${x_server:-} 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/lib.sh"

prefix=$work/prefix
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

# The installed program on a virtual display.
start_display
"$prefix/bin/drel" >/dev/null 2>&1 &
game=$!
expect_game_window
kill "$game"

