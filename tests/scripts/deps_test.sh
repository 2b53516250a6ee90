#!/usr/bin/env bash
# Runs scripts/deps.sh and scripts/run.sh against fake package tools: which packages count as
# missing, who runs apt-get (root, sudo, nobody), the command line printed when nobody can, and
# that a failing apt-get stops everything with its own message.
#   deps_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

# A bin directory with the few real tools the scripts use and fakes for the rest.
bin=$work/bin
mkdir -p "$bin"
for tool in bash env grep cat dirname nproc true; do ln -s "$(type -P "$tool")" "$bin/$tool"; done
fake() { printf '#!/bin/bash\n%s\n' "$2" > "$bin/$1"; chmod +x "$bin/$1"; }
fake id '[ "$1" = -u ] && echo "$FAKE_UID"'
fake dpkg-query 'p=${!#}; grep -qx -- "$p" "$FAKE/missing" && exit 1; echo "install ok installed"'
fake dpkg 'case $1 in
  --print-foreign-architectures) cat "$FAKE/archs" ;;
  *) echo "dpkg $*" >> "$FAKE/log" ;;
esac'
fake apt-get 'echo "apt-get $1 DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} ${*:2}" >> "$FAKE/log"
if [ -e "$FAKE/fail-$1" ]; then echo "E: Failed to fetch the $1" >&2; exit 100; fi'
fake cmake 'echo "cmake $*" >> "$FAKE/log"'
fake sudo-allowing 'echo "sudo $*" >> "$FAKE/log"; exec "$@"'
fake sudo-refusing 'echo "Sorry, user player may not run sudo on this machine." >&2; exit 1'

# check NAME: runs COMMAND (default scripts/deps.sh build) in a fresh fake state set up by the
# variables uid, sudo (none|allowing|refusing), missing, archs and fail, and compares.
check() {
  local name=$1 state=$work/$1
  mkdir -p "$state"
  printf '%s\n' ${missing:-} > "$state/missing"
  printf '%s\n' ${archs:-} > "$state/archs"
  : > "$state/log"
  for step in ${fail:-}; do touch "$state/fail-$step"; done
  rm -f "$bin/sudo"
  [ "${sudo:-none}" = none ] || ln -s "sudo-$sudo" "$bin/sudo"
  local out status
  out=$(cd "$work" && FAKE=$state FAKE_UID=${uid:-0} PATH=$bin \
        "$source_dir/scripts/${script:-deps.sh}" ${args:-build} 2>&1)
  status=$?
  local log problems=""
  log=$(cat "$state/log")
  [ "$status" = "$want_status" ] || problems+="  status $status, expected $want_status"$'\n'
  [ "$log" = "$want_log" ] || problems+="  ran:"$'\n'"$log"$'\n'"  expected:"$'\n'"$want_log"$'\n'
  if [ -n "${want_output:-}" ]; then
    grep -qF -- "$want_output" <<<"$out" || problems+="  output lacks: $want_output"$'\n'
  fi
  if [ -n "$problems" ]; then
    echo "FAIL $name"$'\n'"$problems  output:"$'\n'"$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
    passes=$((passes + 1))
  fi
  unset uid sudo missing archs fail script args want_status want_log want_output
}

update='apt-get update DEBIAN_FRONTEND=noninteractive -o APT::Update::Error-Mode=any -qq'
install() { echo "apt-get install DEBIAN_FRONTEND=noninteractive --no-install-recommends $* -y -qq -o DPkg::Lock::Timeout=900"; }
line='apt-get update -o APT::Update::Error-Mode=any && apt-get install --no-install-recommends'

uid=1000 want_status=0 want_log='' check nothing_missing_needs_nobody

missing='fonts-lato g++' want_status=0 want_log="$update"$'\n'"$(install g++ fonts-lato)" \
  check root_installs_only_what_is_missing

missing='wine32:i386 fonts-lato' args=test want_status=0 \
  want_log="dpkg --add-architecture i386"$'\n'"$update"$'\n'"$(install fonts-lato wine32:i386)" \
  check root_adds_i386_for_a_missing_i386_package

missing='wine32:i386' archs=i386 args=test want_status=0 \
  want_log="$update"$'\n'"$(install wine32:i386)" \
  check i386_is_added_only_once

missing='libgtest-dev' want_status=0 want_log='' check build_does_not_ask_for_test_packages

missing='xdotool xauth' args='bench screenshot' want_status=0 \
  want_log="$update"$'\n'"$(install xauth xdotool)" check bench_and_screenshot_install_their_tools

uid=1000 missing='fonts-lato' args=test want_status=1 want_log='' want_output="  $line fonts-lato" \
  check without_sudo_prints_the_line_for_only_the_missing_font

uid=1000 missing='wine32:i386 file' args=test want_status=1 want_log='' \
  want_output="  dpkg --add-architecture i386 && $line file wine32:i386" \
  check without_sudo_the_line_adds_i386_when_needed

uid=1000 sudo=refusing missing='cmake' want_status=1 want_log='' want_output="  $line cmake" \
  check sudo_refusing_prints_the_line

uid=1000 sudo=allowing missing='cmake' want_status=0 \
  want_log="sudo true
sudo env DEBIAN_FRONTEND=noninteractive apt-get update -o APT::Update::Error-Mode=any -qq
$update
sudo env DEBIAN_FRONTEND=noninteractive apt-get install --no-install-recommends cmake -y -qq -o DPkg::Lock::Timeout=900
$(install cmake)" \
  check sudo_allowing_installs_through_sudo

missing='cmake' fail=update want_status=100 want_log="$update" \
  want_output='E: Failed to fetch the update' check failing_update_stops_with_apts_message

missing='cmake' fail=install want_status=100 want_log="$update"$'\n'"$(install cmake)" \
  want_output='E: Failed to fetch the install' check failing_install_stops_with_apts_message

want_status=2 want_log='' args=tset want_output="unknown task 'tset'" check unknown_task_is_refused

# The play command builds nothing when the packages could not be installed.
script=run.sh missing='qt6-base-dev' fail=install want_status=100 \
  want_log="$update"$'\n'"$(install qt6-base-dev)" check play_command_stops_when_apt_fails

script=run.sh uid=1000 missing='qt6-base-dev' want_status=1 want_log='' \
  want_output="  $line qt6-base-dev" check play_command_stops_when_it_cannot_install

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
