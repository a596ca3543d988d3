#!/usr/bin/env bash
# The web page's benchmark in headless Chromium: prints passes per second, ratios and the page's
# size (see bench/web/run_bench.py for its options; ORVANE_BENCH_QUICK=1, as make test runs it,
# makes fewer frames and rounds). Ctrl-C ends it within seconds, with no figure of the part it
# cut short.
#
#   bench/web/run.sh [BUILD_DIR] [options]     default build/web (the web preset's build)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC1091
. "$here/../built.sh"
answer_help "$0" "$@"
interruptible
build=$here/../../build/web
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then build=$1; shift; fi
need "the web preset" "$build/storm.wasm" "$build/bench/bench.wasm"
# The benchmark drives the browser through the harness (tests/harness), with Debian's selenium,
# which Debian's own python3 sees.
export PYTHONPATH=$here/../../tests${PYTHONPATH:+:$PYTHONPATH}
run_cut_short /usr/bin/python3 "$here/run_bench.py" --page "$build" "$@"
