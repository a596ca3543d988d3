#!/usr/bin/env bash
# The saver's benchmark under Wine on a private 1024x768 Xvfb: prints measurements and ratios.
#
#   bench/run.sh [BUILD_DIR]     default build/win64 (needs Orvane.scr and bench/*.exe built)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../build/win64}" && pwd)
for f in "$build/Orvane.scr" "$build/bench/saver_bench.exe" "$build/bench/bare_blit.exe"; do
  [ -f "$f" ] || { echo "missing $f: build the target first" >&2; exit 2; }
done

awk -v size="$(stat -c %s "$build/Orvane.scr")" 'BEGIN {
  printf "Orvane.scr size                     %10d bytes   (%.1f KiB of 256 KiB)\n", size, size / 1024 }'

export ORVANE_WINE_STATE
ORVANE_WINE_STATE=$(mktemp -d /tmp/orvane-bench.XXXXXX)
trap '"$here/../tools/wine-env.sh" teardown; rm -rf "$ORVANE_WINE_STATE"' EXIT
"$here/../tools/wine-env.sh" setup
# shellcheck disable=SC1091
. "$ORVANE_WINE_STATE/env"
wine "$(winepath -w "$build/bench/saver_bench.exe")" "$(winepath -w "$build/Orvane.scr")" \
  "$(winepath -w "$build/bench/bare_blit.exe")" 2>/dev/null
