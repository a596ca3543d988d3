#!/usr/bin/env bash
# Gives the Wine prefix a Japanese Gothic face under the name the dialog asks for, so that its
# captions render as they would on Windows. Needs WINEPREFIX set; quietly does nothing without
# Debian's IPA Gothic.
set -euo pipefail
# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/help.sh"
answer_help "$0" "$@"
font=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
[ -f "$font" ] || exit 0
cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/ipagp.ttf"
reg=$(mktemp -t orvane-fonts.XXXXXX)
# regedit reads UTF-16 files with a byte-order mark; the face name is not ASCII.
{
  printf '\xef\xbb\xbfWindows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n'
  printf '"IPAPGothic (TrueType)"="ipagp.ttf"\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  printf '"ＭＳ Ｐゴシック"="IPAPGothic"\r\n'
} | iconv -f UTF-8 -t UTF-16LE >"$reg.reg"
wine regedit /S "Z:$reg.reg"
rm -f "$reg" "$reg.reg"
