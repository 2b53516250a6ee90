#!/usr/bin/env bash
# Installs the Debian packages a task needs, as root or through sudo; when it can do neither (or
# sudo refuses) it prints the one command line to run as root, naming only what is missing.
# Usage: scripts/deps.sh [TASK]...   TASK: build (the default), test, bench, screenshot
set -euo pipefail

# One package a line, so that the lists grow and merge without conflicts.
# Building and playing the game: the play command installs these and nothing else.
build=(
  cmake
  g++
  ninja-build
  qt6-base-dev
  libjpeg62-turbo-dev
  libpng-dev
  libxcb1-dev
  libwayland-dev
  qt6-wayland
  libfontconfig-dev
  fonts-liberation2
  fonts-dejavu-core
  fonts-lato
)
# Everything the test suite builds with and calls, on top of the build list.
test=(
  make
  git
  googletest
  libgtest-dev
  xvfb
  openbox
  x11-utils
  libx11-dev
  libxext-dev
  libxtst-dev
  libxfixes-dev
  desktop-file-utils
  appstream
  dpkg-dev
  file
  clang-format
  g++-mingw-w64-i686-posix
  wine
  wine32:i386
  debootstrap
  dbus-daemon
  at-spi2-core
  python3-pyatspi
  debhelper
  lintian
  icoutils
  python3
  build-essential
  zip
  unzip
  dbus-bin
  dbus-x11
  weston
  xwayland
  picom
  qt6-gtk-platformtheme
  kwin-x11
  kwin-wayland
  plasma-wayland-protocols
  mutter
  gsettings-desktop-schemas
  pipewire
  wireplumber
  gstreamer1.0-pipewire
  gstreamer1.0-plugins-base
  libgstreamer1.0-dev
  libgstreamer-plugins-base1.0-dev
  pkgconf
  orca
  speech-dispatcher
)
# The benchmarks: the release builds for Linux and Windows, timed under Xvfb and Wine; the
# toolkit's GTK theme, which a desktop's Qt has and the GNOME row loads.
bench=(
  libbenchmark-dev
  libx11-dev
  libxext-dev
  libxtst-dev
  libxfixes-dev
  libxdamage-dev
  libxft-dev
  dbus-daemon
  xvfb
  xauth
  x11-utils
  fontconfig
  qt6-gtk-platformtheme
  g++-mingw-w64-i686-posix
  wine
  wine32:i386
)
# The screenshot: the scripted game (built with the tests) on a plain Xvfb desktop, clicked and
# grabbed.
screenshot=(
  googletest
  libgtest-dev
  libx11-dev
  libxext-dev
  libxtst-dev
  libxfixes-dev
  xvfb
  x11-utils
  x11-xserver-utils
  xdotool
  imagemagick
)

tasks=("$@")
[ ${#tasks[@]} -gt 0 ] || tasks=(build)
packages=("${build[@]}")
for task in "${tasks[@]}"; do
  case $task in
    build) ;;
    test) packages+=("${test[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    screenshot) packages+=("${screenshot[@]}") ;;
    *) echo "deps.sh: unknown task '$task' (build, test, bench or screenshot)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  case " ${missing[*]} " in *" $p "*) continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Wine runs the 32-bit Drel.exe, so its 32-bit half comes from the i386 architecture.
add_i386=false
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
   ! dpkg --print-foreign-architectures | grep -qx i386; then
  add_i386=true
fi
update=(apt-get update -o APT::Update::Error-Mode=any)
install=(apt-get install --no-install-recommends "${missing[@]}")

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1 || ! sudo true; then
    line="${update[*]} && ${install[*]}"
    $add_i386 && line="dpkg --add-architecture i386 && $line"
    echo "Drel needs these Debian packages: ${missing[*]}" >&2
    echo "As root, run:" >&2
    echo "  $line" >&2
    exit 1
  fi
  as_root=(sudo)
fi
as_root() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "$@"; }
echo "Installing: ${missing[*]}"
$add_i386 && as_root dpkg --add-architecture i386
as_root "${update[@]}" -qq
as_root "${install[@]}" -y -qq -o DPkg::Lock::Timeout=900
