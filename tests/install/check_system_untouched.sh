#!/usr/bin/env bash
# The package's install test leaves the system as it found it, with drel installed there and
# without: check_installed_package.sh runs in a mount namespace of its own, in which the system's
# folders are read-only and the package database is a copy put in each of those states, and the
# copy must come out unchanged.
# Exits 77 (skipped) when not root, as a private mount of the database needs root.
#   check_system_untouched.sh DEB
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DREL_PRIVATE_MOUNTS:-}" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: a private copy of the package database needs root"
    exit 77
  fi
  exec env DREL_PRIVATE_MOUNTS=1 unshare --mount --propagation private "$0" "$@"
fi
deb=$(realpath "$1")
. "$here/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Where a package would go is read-only here, so that a run that installs into the system fails
# instead of changing it; the database is a writable copy, compared afterwards.
for dir in /usr /etc /opt /var; do
  [ -d "$dir" ] || continue
  mount --bind "$dir" "$dir"
  mount -o remount,bind,ro "$dir"
done
database=/var/lib/dpkg
cp -a "$database" "$work/dpkg"
mount --bind "$work/dpkg" "$database"

# Every file of the database with its contents' digest, and the game's state in it.
snapshot() {
  (cd "$database" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
  dpkg-query -W -f='${Status} ${Version}\n' drel 2>&1 || true
}
without_drel() {
  awk -v RS= -v ORS='\n\n' '!/(^|\n)Package: drel\n/' "$database/status" >"$work/status"
  cat "$work/status" >"$database/status"
  rm -f "$database"/info/drel.*
}
with_drel() {
  without_drel
  printf '%s\n' 'Package: drel' 'Status: install ok installed' 'Priority: optional' \
    'Section: games' 'Maintainer: Drel <drel@example.org>' \
    "Architecture: $(dpkg-deb -f "$deb" Architecture)" "Version: $(dpkg-deb -f "$deb" Version)" \
    'Description: a game installed before the test' '' >>"$database/status"
  echo /usr/games/drel >"$database/info/drel.list"
}

for state in without_drel with_drel; do
  "$state"
  before=$(snapshot)
  "$here/check_installed_package.sh" "$deb" >"$work/run.log" 2>&1 ||
    { cat "$work/run.log" >&2; fail "the install test failed ($state)"; }
  after=$(snapshot)
  diff <(echo "$before") <(echo "$after") >&2 ||
    fail "the install test changed the system's package database ($state)"
  echo "package database unchanged, ${state/_/ }"
done
