#!/usr/bin/env bash
# A bounded soak of the saver under Wine on a private Xvfb: the real Orvane.scr and the same form
# in a tool's process storm side by side for the minutes given; the tool samples GDI objects and
# memory every ten seconds (a sixtieth of the time in a soak under 10 minutes) and fails (exit
# code 1) if anything grew after the first minute (the first third in one under 3 minutes).
#
#   bench/win32/soak.sh [BUILD_DIR] [MINUTES]     defaults build/win64 and 10; 0.1 is 6 s
#
# Ctrl-C ends it within seconds, with no verdict.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC1091
. "$here/../built.sh"
answer_help "$0" "$@"
interruptible
build=$(cd "${1:-$here/../../build/win64}" && pwd)
minutes=${2:-10}
need "the target" "$build/Orvane.scr" "$build/bench/win32/saver_soak.exe"

export ORVANE_WINE_STATE
ORVANE_WINE_STATE=$(mktemp -d -t orvane-soak.XXXXXX)
reap dir "$ORVANE_WINE_STATE"
on_exit() { "$here/../../tools/wine-env.sh" teardown; rm -rf "$ORVANE_WINE_STATE"; }
every=$(awk -v m="$minutes" 'BEGIN { print (m < 10 ? m : 10) }')
echo "the soak: $minutes minutes of the saver and the tool's own form side by side, a line every" \
  "$every s, after a private display and Wine prefix of its own are made"
"$here/../../tools/wine-env.sh" setup
# shellcheck disable=SC1091
. "$ORVANE_WINE_STATE/env"
reap_wine_env
# Bounded: the tool stops itself after the minutes given; this is the backstop.
run_cut_short timeout --foreground "$(awk -v m="$minutes" 'BEGIN { print m * 60 + 120 }')" \
  "$(wine_loader "$build/bench/win32/saver_soak.exe")" \
  "$(winepath -w "$build/bench/win32/saver_soak.exe")" "$minutes" \
  "$(winepath -w "$build/Orvane.scr")" 2>/dev/null
