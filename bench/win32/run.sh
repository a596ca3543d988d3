#!/usr/bin/env bash
# The saver's benchmark under Wine on private Xvfbs: prints measurements and ratios, first on a
# 1024x768 display with one monitor, then on an 1824x768 one split into two monitors (1024x768
# primary, 800x600 right of it), where only the other processes' figures are taken.
#
#   bench/win32/run.sh [BUILD_DIR]     default build/win64 (needs Orvane.scr and
#                                      bench/win32/*.exe built)
#
# With ORVANE_BENCH_QUICK=1, as make test runs it, fewer runs of each. Ctrl-C ends it within
# seconds, with no figure of the part it cut short.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC1091
. "$here/../built.sh"
answer_help "$0" "$@"
interruptible
build=$(cd "${1:-$here/../../build/win64}" && pwd)
need "the target" "$build/Orvane.scr" "$build/bench/win32/saver_bench.exe" \
  "$build/bench/win32/bare_blit.exe"

if [ -n "${ORVANE_BENCH_QUICK:-}" ] && [ "$ORVANE_BENCH_QUICK" != 0 ]; then
  about="about half a minute"
else
  about="about 2 minutes"
fi
echo "the saver's benchmark under Wine on two displays, each with a Wine prefix of its own: the" \
  "passes, key press to end, start to painted and memory, then again with two monitors;" \
  "$about, a line as each part ends"
awk -v size="$(stat -c %s "$build/Orvane.scr")" 'BEGIN {
  printf "Orvane.scr size                     %10d bytes   (%.1f KiB of 256 KiB)\n", size, size / 1024 }'

export ORVANE_WINE_STATE ORVANE_SCREEN ORVANE_MONITORS
ORVANE_WINE_STATE=$(mktemp -d -t orvane-bench.XXXXXX)
reap dir "$ORVANE_WINE_STATE"
on_exit() { "$here/../../tools/wine-env.sh" teardown; rm -rf "$ORVANE_WINE_STATE"; }

# MONITORS SCREEN [GEOMETRY...]: the benchmark on a fresh display and prefix of that many
# monitors; saver_bench checks that the system reports them.
bench_on() {
  local count=$1
  ORVANE_SCREEN=$2
  shift 2
  ORVANE_MONITORS="$*"
  echo "making a private display of $ORVANE_SCREEN and its Wine prefix"
  "$here/../../tools/wine-env.sh" setup
  # shellcheck disable=SC1091
  . "$ORVANE_WINE_STATE/env"
  reap_wine_env
  run_cut_short "$(wine_loader "$build/bench/win32/saver_bench.exe")" \
    "$(winepath -w "$build/bench/win32/saver_bench.exe")" "$(winepath -w "$build/Orvane.scr")" \
    "$(winepath -w "$build/bench/win32/bare_blit.exe")" "$count" 2>/dev/null
}

bench_on 1 1024x768x24
echo
bench_on 2 1824x768x24 1024/271x768/203+0+0 800/212x600/159+1024+0
