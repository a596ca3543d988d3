#!/usr/bin/env bash
# Gives the Wine prefix the fonts a window is drawn with on Windows: Marlett, the symbols of a
# title bar's buttons (from Debian's fonts-wine: Wine draws its letters without it, an "r" for the
# close button), and a Japanese Gothic face under the name the dialog asks for, so that its
# captions render as they would on Windows. Needs WINEPREFIX set; quietly leaves out a font that
# is not installed.
set -euo pipefail
# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/help.sh"
answer_help "$0" "$@"
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
marlett=/usr/share/wine/fonts/marlett.ttf
gothic=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
entries=()
if [ -f "$marlett" ]; then
  cp "$marlett" "$fonts/marlett.ttf"
  entries+=('"Marlett (TrueType)"="marlett.ttf"')
fi
if [ -f "$gothic" ]; then
  cp "$gothic" "$fonts/ipagp.ttf"
  entries+=('"IPAPGothic (TrueType)"="ipagp.ttf"')
fi
[ ${#entries[@]} -gt 0 ] || exit 0
reg=$(mktemp -t orvane-fonts.XXXXXX)
# regedit reads UTF-16 files with a byte-order mark; the face name is not ASCII.
{
  printf '\xef\xbb\xbfWindows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n'
  printf '%s\r\n' "${entries[@]}"
  if [ -f "$gothic" ]; then
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"ＭＳ Ｐゴシック"="IPAPGothic"\r\n'
  fi
} | iconv -f UTF-8 -t UTF-16LE >"$reg.reg"
wine regedit /S "Z:$reg.reg"
rm -f "$reg" "$reg.reg"
