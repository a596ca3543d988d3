#!/usr/bin/env bash
# orvane's benchmarks, each on private Xvfbs: prints measurements and ratios.
#
#   bench/linux/run.sh [BUILD_DIR]     default build/native (needs orvane and the benchmarks built)
#
# orvane_bench (about a minute, one 1024x768 Xvfb): passes per second as fast as it goes against
# a bare loop of the same copies, and SIGTERM to exit. orvane_pace_bench (about two minutes, its
# own Xvfbs): CPU at the defaults beside XScreenSaver's decayscreen, and the cycle's length at
# 1024x768 and 3840x2160.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../../build/native}" && pwd)
for f in "$build/orvane" "$build/bench/linux/orvane_bench" "$build/bench/linux/orvane_pace_bench"; do
  [ -x "$f" ] || { echo "missing $f: build the native preset first" >&2; exit 2; }
done
decayscreen=/usr/libexec/xscreensaver/decayscreen
[ -x "$decayscreen" ] || { echo "missing $decayscreen: install xscreensaver-data" >&2; exit 2; }

exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
read -r -t 30 -u "$ready" number || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number" "$build/bench/linux/orvane_bench" "$build/orvane"
kill "$xvfb"
"$build/bench/linux/orvane_pace_bench" "$build/orvane" "$decayscreen"
