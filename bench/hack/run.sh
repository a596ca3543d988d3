#!/usr/bin/env bash
# orvane's benchmark, on private Xvfbs of its own: prints measurements and ratios.
#
#   bench/hack/run.sh [BUILD_DIR]     default build/native (needs orvane and the benchmark built)
#
# Passes per second as fast as it goes against a bare loop of the same copies, and SIGTERM to
# exit (about a minute, one 1024x768 Xvfb); CPU at the defaults beside XScreenSaver's
# decayscreen, what a frame's pause costs each copy on this machine, and the cycle's length at
# 1024x768 and 3840x2160 (about two minutes). With
# ORVANE_BENCH_QUICK=1, as make test runs it, fewer runs of each (about half a minute). Ctrl-C
# ends it within seconds, with no figure of the part it cut short.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC1091
. "$here/../built.sh"
answer_help "$0" "$@"
interruptible
build=$(cd "${1:-$here/../../build/native}" && pwd)
need "the native preset" "$build/orvane" "$build/bench/hack/orvane_bench"
decayscreen=/usr/libexec/xscreensaver/decayscreen
[ -x "$decayscreen" ] || { echo "missing $decayscreen: install xscreensaver-data" >&2; exit 2; }
run_cut_short "$build/bench/hack/orvane_bench" "$build/orvane" "$decayscreen"
