#!/bin/sh
# Signs one Windows file in place with Authenticode: sign.sh PKCS12 PASSWORD_FILE [TIMESTAMP_URL]
# FILE, with an RFC 3161 time-stamp server when its address is given. SOURCE_DATE_EPOCH, when set, is the
# signature's time (without a time-stamp server, the same file and certificate then give the same
# signed file).
set -eu
pkcs12=$1
password_file=$2
timestamp=""
if [ $# -eq 4 ]; then timestamp=$3; fi
eval "file=\${$#}"
set -- -pkcs12 "$pkcs12" -readpass "$password_file" -h sha256 -n "Orvane (Screen Saver)"
if [ -n "$timestamp" ]; then set -- "$@" -ts "$timestamp"; fi
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then set -- "$@" -time "$SOURCE_DATE_EPOCH"; fi
rm -f "$file.signing"
if ! out=$(osslsigncode sign "$@" -in "$file" -out "$file.signing" 2>&1); then
  rm -f "$file.signing"
  echo "signing $file failed: $out" >&2
  exit 1
fi
mv "$file.signing" "$file"
