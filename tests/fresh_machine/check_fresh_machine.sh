#!/usr/bin/env bash
# Does what a new user does on a fresh Debian 12 machine: makes a minimal bookworm root with
# debootstrap (from this machine's own Debian mirror), clones the checkout into it, and there
#  1. runs the play command without network: it must stop with apt's message, having built nothing;
#  2. runs it as a user without sudo: it must print the command line for root and build nothing;
#  3. runs that very line as root, then the play command as the user until the game's window
#     appears on an X server of our own, with no compiler warning on the way; and once more, to
#     see the second run open the game from the build already done;
#  4. installs that build into a prefix and removes it again by its uninstall target, as the
#     README says;
#  5. builds the Debian package as the README says (build-dep, dpkg-buildpackage), installs it,
#     sees the installed game open its window, and removes it;
#  6. runs the test command's set-up (and the benchmarks' and the screenshot's) and finds every
#     tool those commands call, and the Debian package's build dependencies; configures the
#     test builds there, which stop, naming it, at anything the tests need that is missing;
#  7. runs the test command as the user, from a terminal on a desktop as it were: DISPLAY names
#     the running X server.
# The root is removed afterwards, however the run ends; the downloaded packages and the logs stay.
# Needs root. Usage: check_fresh_machine.sh SOURCE_DIR [WORK_DIR]
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=${2:-$source_dir/build/fresh-machine}
root=$work/root
user=player
home=/home/$user
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

[ "$(id -u)" -eq 0 ] || fail "making a fresh root needs root (debootstrap, chroot, mount); run as root"
for tool in debootstrap chroot unshare findmnt git Xvfb xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing; scripts/deps.sh test installs it"
done

# The Debian mirror this machine itself uses for bookworm, from its apt sources (deb822 or
# one-line format).
mirror() {
  local sources=() f
  for f in /etc/apt/sources.list.d/*.sources; do [ -e "$f" ] && sources+=("$f"); done
  [ ${#sources[@]} -eq 0 ] || awk '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && suites ~ /(^| )bookworm( |$)/ && enabled != "no" && uris != "")
        { split(uris, u, " "); print u[1]; found = 1; exit }
      types = suites = uris = enabled = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    { key = tolower($1); $1 = ""; sub(/^ /, "") }
    key == "types:" { types = $0 } key == "suites:" { suites = $0 }
    key == "uris:" { uris = $0 } key == "enabled:" { enabled = tolower($0) }
    END { if (!found) flush() }' "${sources[@]}"
  [ -e /etc/apt/sources.list ] && awk '
    $1 == "deb" { i = 2; if ($i ~ /^\[/) while ($i !~ /\]$/) i++; if ($i ~ /^\[/ || $i ~ /\]$/) i++
                  if ($(i + 1) == "bookworm") { print $i; exit } }' /etc/apt/sources.list
  return 0
}

# Every mount under the root, innermost first; all are undone on the way out, however it ends.
unmount_all() {
  local m
  findmnt -rn -o TARGET | { grep -F "$root/" || true; } | sort -r | while read -r m; do
    umount -l "$m" || true
  done
}
# The processes running inside the root, whoever started them and whatever group or session they
# put themselves in.
in_root_processes() {
  local p real
  real=$(readlink -f "$root")
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$real" ] && echo "${p#/proc/}"
  done
  return 0
}
# Ends them all, SIGTERM then, after 5 s, SIGKILL, and waits till none is left: a root is removed
# only once nothing runs in it.
end_root_processes() {
  local signal=TERM pids
  local end=$((SECONDS + 5))
  while pids=$(in_root_processes) && [ -n "$pids" ]; do
    [ $SECONDS -lt "$end" ] || signal=KILL
    # shellcheck disable=SC2086
    kill -s "$signal" $pids 2>/dev/null || true
    sleep 0.1
  done
}
game=""
x_server=""
cleanup() {
  [ -n "$game" ] && kill -- -"$game" 2>/dev/null
  [ -n "$x_server" ] && kill "$x_server" 2>/dev/null
  [ -d "$root" ] && end_root_processes
  unmount_all
  [ -n "$(findmnt -rn -o TARGET | grep -F "$root/")" ] || rm -rf --one-file-system "$root"
}
trap cleanup EXIT
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
trap 'exit 1' TERM INT

in_root() { chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 "$@"; }
as_user() { chroot --userspec=$user:$user "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin \
  HOME=$home USER=$user LANG=C.UTF-8 "$@"; }
# The last lines of a log, when a step fails.
show() { echo "---- the end of $1:" >&2; tail -n 40 "$1" >&2; }
# Each failed test's own output, from the logs of the test runs in the root's clone (a test that
# passed, or was skipped, says so there).
show_failed_tests() {
  local log
  for log in "$root$home"/drel/build/*/Testing/Temporary/LastTest.log; do
    [ -f "$log" ] || continue
    awk -v from="${log#"$root"}" '
      / Testing: / && !block { block = 1; text = ""; failed = 1 }
      block { text = text $0 "\n" }
      block && /^(Test Passed\.|Test Pass Reason:)/ { failed = 0 }
      block && /" end time: / {
        block = 0
        if (failed) printf "---- a failed test, from %s:\n%s", from, text
      }' "$log" >&2
  done
}

mirror=$(mirror | head -n 1)
[ -n "$mirror" ] || fail "no Debian mirror for bookworm in /etc/apt/sources.list{,.d/*.sources}"

step "a fresh bookworm root from $mirror"
unmount_all
[ -z "$(findmnt -rn -o TARGET | grep -F "$root/")" ] || fail "mounts remain under $root"
rm -rf --one-file-system "$root"
mkdir -p "$root" "$work/cache/debootstrap" "$work/cache/apt"
# An https mirror needs the certificates in the root too.
include=()
[[ $mirror == https:* ]] && include=(--include=ca-certificates)
debootstrap --variant=minbase "${include[@]}" --cache-dir="$work/cache/debootstrap" bookworm "$root" "$mirror" \
  > "$work/debootstrap.log" 2>&1 || { show "$work/debootstrap.log"; fail "debootstrap failed"; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The root is thrown away after the run: dpkg need not sync every file it unpacks.
echo force-unsafe-io > "$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
# Packages must not start services in the root.
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"
# X servers' sockets of the root's own, as on a machine of its own: a dead socket that a server of
# this machine left, root's, would stop the user's Xwayland from taking its display there. The
# root's clients reach this machine's servers, ours among them, through their abstract sockets.
mkdir -p "$root/tmp/.X11-unix"
chmod 1777 "$root/tmp/.X11-unix"
# Downloaded packages are kept beside the root, for the next run on this machine.
mount --bind "$work/cache/apt" "$root/var/cache/apt/archives"
in_root useradd --create-home --shell /bin/bash "$user"
git clone -q "$source_dir" "$root$home/drel"
in_root chown -R "$user:$user" "$home/drel"
[ -z "$(in_root sh -c 'command -v sudo')" ] || fail "the fresh root has sudo"

step "the play command without network stops with apt's message"
status=0
unshare --net chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  bash -c "cd $home/drel && scripts/run.sh" > "$work/offline.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || { show "$work/offline.log"; fail "run.sh without network exited 0"; }
grep -q '^E: ' "$work/offline.log" || { show "$work/offline.log"; fail "no message from apt"; }
[ ! -e "$root$home/drel/build" ] || fail "run.sh without network built something"
echo "   exit status $status: $(grep -m1 '^E: ' "$work/offline.log")"

step "the play command as a user without sudo prints the line for root"
status=0
as_user bash -c "cd ~/drel && scripts/run.sh" > "$work/user.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || { show "$work/user.log"; fail "run.sh as a user without sudo exited 0"; }
line=$(sed -n '/^As root, run:$/{n;s/^  //;p}' "$work/user.log")
[ -n "$line" ] || { show "$work/user.log"; fail "no command line for root"; }
[ ! -e "$root$home/drel/build" ] || fail "run.sh without the packages built something"
echo "   $line"

step "that line, run as root, installs what playing needs"
in_root env DEBIAN_FRONTEND=noninteractive bash -c "$line" < <(yes) > "$work/install.log" 2>&1 ||
  { show "$work/install.log"; fail "the printed line failed"; }

. "$source_dir/scripts/x_server.sh"
start_x_server 800x600x24 "$work/xvfb.log" || fail "no X server"
# Starts a command (default: the play command) as the user in the clone, on our X server; true
# once the game's window shows.
play_until_window() {
  local log=$1 limit=$2 command=${3:-scripts/run.sh}
  setsid chroot --userspec=$user:$user "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
    HOME=$home USER=$user LANG=C.UTF-8 DISPLAY="$DISPLAY" \
    bash -c "cd ~/drel && exec $command" > "$log" 2>&1 &
  game=$!
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    shown_game_window >/dev/null && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
stop_game() { kill -- -"$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; game=""; }

step "the play command builds the game and opens its window"
start=$SECONDS
play_until_window "$work/play.log" 3600 || { show "$work/play.log"; fail "no game window"; }
stop_game
echo "   window after $((SECONDS - start)) s"
if grep -E ': warning:|CMake Warning' "$work/play.log"; then fail "the play command showed warnings"; fi

step "the second run opens the game from the build already done"
start=$(date +%s%N)
play_until_window "$work/play-again.log" 600 || { show "$work/play-again.log"; fail "no game window"; }
stop_game
echo "   window after $((($(date +%s%N) - start) / 1000000)) ms"
if grep -q 'Building CXX' "$work/play-again.log"; then fail "the second run compiled again"; fi

step "the play command's build installs into a prefix and is removed by its uninstall target"
as_user bash -c 'cd ~/drel && cmake --install build/play --prefix ~/.local' > "$work/prefix.log" 2>&1 ||
  { show "$work/prefix.log"; fail "cmake --install build/play failed"; }
for file in bin/drel share/applications/io.drel.Drel.desktop; do
  [ -f "$root$home/.local/$file" ] || fail "cmake --install left out ~/.local/$file"
done
as_user bash -c 'cd ~/drel && cmake --build build/play --target uninstall' > "$work/uninstall.log" 2>&1 ||
  { show "$work/uninstall.log"; fail "the uninstall target failed"; }
left=$(find "$root$home/.local" -type f; find "$root$home/.local" -mindepth 1 -type d -empty)
[ -z "$left" ] || fail "files or empty folders left after the uninstall target: $left"

step "the Debian package builds as the README says, installs, opens the game and is removed"
in_root env DEBIAN_FRONTEND=noninteractive bash -c "cd $home/drel && apt-get build-dep -y ." \
  > "$work/build-dep.log" 2>&1 || { show "$work/build-dep.log"; fail "apt-get build-dep . failed"; }
as_user bash -c 'cd ~/drel && dpkg-buildpackage -us -uc -b' > "$work/package.log" 2>&1 ||
  { show "$work/package.log"; fail "dpkg-buildpackage -us -uc -b failed"; }
in_root env DEBIAN_FRONTEND=noninteractive bash -c "cd $home/drel && apt-get install -y ../drel_\$(dpkg-parsechangelog -S Version)_\$(dpkg --print-architecture).deb" \
  > "$work/package-install.log" 2>&1 || { show "$work/package-install.log"; fail "installing the package failed"; }
play_until_window "$work/package-play.log" 600 drel ||
  { show "$work/package-play.log"; fail "the installed game opened no window"; }
stop_game
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y drel > "$work/package-remove.log" 2>&1 ||
  { show "$work/package-remove.log"; fail "apt-get remove drel failed"; }
[ ! -e "$root/usr/games/drel" ] || fail "/usr/games/drel is left after apt-get remove drel"

step "the test command's set-up installs every tool the tests, benchmarks and screenshot call"
in_root bash -c "cd $home/drel && scripts/deps.sh test bench screenshot" > "$work/deps.log" 2>&1 ||
  { show "$work/deps.log"; fail "deps.sh test bench screenshot failed"; }
as_user bash -c "cd ~/drel && scripts/deps.sh test bench screenshot" > "$work/deps-again.log" 2>&1 ||
  { show "$work/deps-again.log"; fail "deps.sh still finds packages missing"; }
# The commands the test suite, the benchmarks and the screenshot run, and what they build with.
tools=(cmake ctest cpack g++ make git clang-format
       Xvfb xvfb-run xauth openbox xwininfo xprop xsetroot xdotool import
       i686-w64-mingw32-gcc-posix i686-w64-mingw32-g++-posix i686-w64-mingw32-windres
       wine wineboot wineserver
       desktop-file-validate appstreamcli dpkg-deb file wrestool icotool
       i686-w64-mingw32-objdump zip unzip
       dbus-run-session dbus-launch python3 dpkg-buildpackage dh lintian man
       weston Xwayland weston-screenshooter picom
       debootstrap chroot unshare findmnt mount)
missing=()
for tool in "${tools[@]}"; do
  in_root sh -c "command -v '$tool'" >/dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || fail "missing in the fresh root after deps.sh: ${missing[*]}"
[ -f "$root/usr/src/googletest/CMakeLists.txt" ] || fail "no GoogleTest sources for the Windows build"
in_root python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' ||
  fail "python3 cannot load AT-SPI for the accessibility tests"
as_user bash -c 'cd ~/drel && dpkg-checkbuilddeps' ||
  fail "the Debian package's build dependencies are not all installed"
echo "   all ${#tools[@]} tools present, and the package's build dependencies"

step "the test builds configure there: they stop naming anything they need that is missing"
as_user bash -c 'cd ~/drel && cmake --preset windows && cmake --preset default -DDREL_WINDOWS_BUILD=$PWD/build/windows' \
  > "$work/configure.log" 2>&1 || { show "$work/configure.log"; fail "configuring the test builds failed"; }
echo "   both configured"

step "the test command passes from a desktop terminal (DISPLAY=$DISPLAY)"
as_user env DISPLAY="$DISPLAY" DREL_FRESH_MACHINE=skip bash -c 'cd ~/drel && scripts/test.sh' \
  > "$work/test.log" 2>&1 || { show_failed_tests; show "$work/test.log"; fail "scripts/test.sh failed"; }
grep -E '^(100% tests passed|[0-9]+% tests passed)' "$work/test.log" | sed 's/^/   /'
echo "fresh machine: ok"
