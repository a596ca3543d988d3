#!/usr/bin/env bash
# orvane's benchmark on a private 1024x768 Xvfb: prints measurements and ratios.
#
#   bench/linux/run.sh [BUILD_DIR]     default build/native (needs orvane and orvane_bench built)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../../build/native}" && pwd)
for f in "$build/orvane" "$build/bench/linux/orvane_bench"; do
  [ -x "$f" ] || { echo "missing $f: build the native preset first" >&2; exit 2; }
done

exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
read -r -t 30 -u "$ready" number || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number" "$build/bench/linux/orvane_bench" "$build/orvane"
