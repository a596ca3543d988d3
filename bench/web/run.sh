#!/usr/bin/env bash
# The web page's benchmark in headless Chromium: prints passes per second, ratios and the page's
# size (see bench/web/run_bench.py for its options).
#
#   bench/web/run.sh [BUILD_DIR] [options]     default build/web (the web preset's build)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$here/../../build/web
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then build=$1; shift; fi
for f in "$build/storm.wasm" "$build/bench/bench.wasm"; do
  [ -f "$f" ] || { echo "missing $f: build the web preset first" >&2; exit 2; }
done
exec python3 "$here/run_bench.py" --page "$build" "$@"
