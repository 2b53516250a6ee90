#!/usr/bin/env bash
# Installs the Debian packages Drel needs to build, run and test; prints the apt-get line when it
# cannot install them itself. Usage: scripts/deps.sh [build|test]
set -euo pipefail

build_packages=(cmake g++ make qt6-base-dev libjpeg62-turbo-dev libpng-dev libxcb1-dev
                fonts-liberation2 fonts-dejavu-core fonts-lato)
test_packages=(googletest libgtest-dev xvfb openbox x11-utils libx11-dev libxext-dev libxtst-dev
               libxfixes-dev desktop-file-utils appstream dpkg-dev clang-format
               g++-mingw-w64-i686-posix wine wine32:i386)

packages=("${build_packages[@]}")
[ "${1:-build}" = test ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Drel needs these packages; as root, run:" >&2
  printf '  %s\n' "dpkg --add-architecture i386 && apt-get update" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
# Wine runs the 32-bit Drel.exe, so its 32-bit half comes from the i386 architecture.
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
   ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
