#!/usr/bin/env bash
# Installs the Debian packages that building and testing need; quiet and quick when all are present.
set -euo pipefail
# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/help.sh"
answer_help "$0" "$@"

packages=(
  cmake make g++ clang libclang-rt-14-dev googletest clang-format
  g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 binutils-mingw-w64
  wine wine64 wine32:i386
  xvfb xdotool x11-utils x11-xserver-utils libx11-dev
  imagemagick libjpeg-turbo-progs python3 fonts-ipafont-gothic
  libxcb1-dev dpkg-dev xscreensaver xscreensaver-data-extra lintian desktop-file-utils
  rpm rpmlint fakeroot nsis
  emscripten chromium chromium-driver firefox-esr
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
