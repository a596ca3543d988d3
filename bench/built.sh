# shellcheck shell=bash
# What the benchmark scripts share (each sources it): the check that what they run is built,
# and --help (answer_help, tools/help.sh).
# shellcheck disable=SC1091
. "$(dirname "${BASH_SOURCE[0]}")/../tools/help.sh"

# need WHAT FILE...: exits 2, naming the first FILE that is missing and WHAT to build for it.
need() {
  local what=$1 file
  shift
  for file in "$@"; do
    [ -f "$file" ] || { echo "missing $file: build $what first" >&2; exit 2; }
  done
}
