# shellcheck shell=bash
# What the benchmark scripts share (each sources it): the check that what they run is built,
# --help (answer_help, tools/help.sh) and Ctrl-C (interruptible, tools/interrupt.sh).
# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/../tools/help.sh"
# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/../tools/interrupt.sh"

# reap_wine_env: once tools/wine-env.sh setup's environment is sourced, its display, prefix and
# folder are the watcher's to clean up too, should the script be cut short.
reap_wine_env() {
  reap prefix "$WINEPREFIX"
  reap xvfb "$ORVANE_XVFB_PID"
  reap dir "$ORVANE_WINE_ROOT"
}

# need WHAT FILE...: exits 2, naming the first FILE that is missing and WHAT to build for it.
need() {
  local what=$1 file
  shift
  for file in "$@"; do
    [ -f "$file" ] || { echo "missing $file: build $what first" >&2; exit 2; }
  done
}

# wine_loader PROGRAM: the Wine loader that runs the Windows program in its own process
# (harness.wineprefix loader): the 64-bit one for a 64-bit program, which `wine` would start
# again through start.exe, a second start that fails now and then on a busy machine.
wine_loader() {
  PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")/../tests${PYTHONPATH:+:$PYTHONPATH}" \
    python3 -m harness.wineprefix loader "$1"
}
