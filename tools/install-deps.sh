#!/usr/bin/env bash
# Installs the Debian packages that building and testing need; quiet and quick when all are present.
set -euo pipefail
# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/help.sh"
answer_help "$0" "$@"

packages=(
  cmake make g++ clang libclang-rt-14-dev googletest clang-format
  g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 binutils-mingw-w64
  wine wine64 wine32:i386 fonts-wine
  xvfb xdotool x11-utils x11-xserver-utils libx11-dev
  imagemagick libjpeg-turbo-progs python3 fonts-ipafont-gothic
  libxcb1-dev dpkg-dev debhelper xscreensaver xscreensaver-data xscreensaver-data-extra lintian desktop-file-utils
  rpm rpmlint fakeroot nsis osslsigncode openssl
  emscripten chromium chromium-driver firefox-esr webkit2gtk-driver
  python3-selenium python3-websocket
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

echo "install-deps: missing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
# apt's progress as plain lines; the frontend set through sudo too, which leaves the caller's
# environment behind.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -o Dpkg::Progress-Fancy=0)
if [ -n "$sudo" ]; then apt=("$sudo" "${apt[@]}"); fi
echo "install-deps: updating apt's package lists"
"${apt[@]}" update
# How much is coming, before it comes: the packages with all they need, and the download.
count=$("${apt[@]}" install -s --no-install-recommends "${missing[@]}" | grep -c '^Inst ' || true)
megabytes=$("${apt[@]}" install -qq --print-uris --no-install-recommends "${missing[@]}" |
  awk '{ bytes += $3 } END { printf "%.0f", bytes / 1e6 }')
echo "install-deps: ${count} packages to install with what they need, ${megabytes} MB to" \
  "download; besides the download, about a minute per 200 packages." \
  "A line per package fetched and set up:"
# apt's own lines, less the three more that dpkg says of every package and the lists of
# packages it suggests or recommends but does not install.
"${apt[@]}" install -y --no-install-recommends "${missing[@]}" |
  awk '/^(Selecting previously unselected|Preparing to unpack|Unpacking )/ { next }
       /^\(Reading database/ { next }
       /^(Suggested|Recommended) packages:/ { list = 1; next }
       list && /^  / { next }
       { list = 0; print; fflush() }'
echo "install-deps: done"
