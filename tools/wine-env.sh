#!/usr/bin/env bash
# A private Wine environment for one test run: an Xvfb display of its own and a fresh
# WINEPREFIX in a temporary folder, shared by the test programs of the run.
#
#   wine-env.sh setup            start the display, make the prefix
#   wine-env.sh exec PROGRAM...  run a Windows program inside it (the tests' emulator)
#   wine-env.sh teardown         end every Wine process of the prefix and the display, remove all
#
# The state lives in $ORVANE_WINE_STATE (default: build/wine-state). exec without a set-up
# environment makes a throw-away one for that one program. $ORVANE_SCREEN sets the display's
# size (default 1024x768x24); $ORVANE_MONITORS splits it into monitors, xrandr geometries
# "WIDTH/MMxHEIGHT/MM+X+Y" separated by blanks, the first one primary.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC1091
. "$here/help.sh"
answer_help "$0" "${1:-}"  # not the arguments of a program it runs
# The display is started and ended by the harness's Xvfb (tests/harness/xvfb.py), as every test
# starts one.
xvfb() { PYTHONPATH=$here/../tests${PYTHONPATH:+:$PYTHONPATH} python3 -m harness.xvfb "$@"; }
state=${ORVANE_WINE_STATE:-$here/../build/wine-state}
geometry=${ORVANE_SCREEN:-1024x768x24}
monitors=${ORVANE_MONITORS:-}

setup() {
  teardown_quiet
  mkdir -p "$state"
  local root started display xvfb_pid
  root=$(mktemp -d /tmp/orvane-wine.XXXXXX)
  # On a free display, once the server accepts connections; it never resets, so that what is set
  # on it (xrandr's monitors) stays when no client is connected for a moment.
  started=$(xvfb start --screen "$geometry" --log "$root/xvfb.log")
  read -r display xvfb_pid <<<"$started"
  cat >"$state/env" <<ENV
export DISPLAY=$display
export WINEPREFIX=$root/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
export ORVANE_XVFB_PID=$xvfb_pid
export ORVANE_WINE_ROOT=$root
ENV
  # shellcheck disable=SC1091
  . "$state/env"
  set_monitors
  wineboot -i >/dev/null 2>&1
  "$here/wine-fonts.sh" >/dev/null 2>&1 || true
  if [ -n "$monitors" ]; then
    # Wine reads the monitors through Xinerama, which follows xrandr's, when its server starts.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1
  fi
  wineserver -w
}

set_monitors() {
  local index=0 geometry_of_one
  for geometry_of_one in $monitors; do
    xrandr --setmonitor "orvane$index" "$geometry_of_one" "$([ $index = 0 ] && echo screen || echo none)" \
      >/dev/null
    index=$((index + 1))
  done
}

teardown_quiet() {
  [ -f "$state/env" ] || return 0
  # shellcheck disable=SC1091
  . "$state/env"
  wineserver -k >/dev/null 2>&1 || true
  xvfb stop "$ORVANE_XVFB_PID" || true
  rm -rf "$ORVANE_WINE_ROOT" "$state"
}

run() {
  if [ -f "$state/env" ]; then
    # shellcheck disable=SC1091
    . "$state/env"
    exec wine "$@"
  fi
  # No shared environment: one of our own for this program, removed afterwards.
  export ORVANE_WINE_STATE
  ORVANE_WINE_STATE=$(mktemp -d /tmp/orvane-state.XXXXXX)
  state=$ORVANE_WINE_STATE
  setup
  local rc=0
  # shellcheck disable=SC1091
  . "$state/env"
  wine "$@" || rc=$?
  teardown_quiet
  rm -rf "$ORVANE_WINE_STATE"
  return $rc
}

case "${1:-}" in
  setup) setup ;;
  teardown) teardown_quiet ;;
  exec) shift; run "$@" ;;
  *) echo "usage: $0 setup|teardown|exec PROGRAM [ARGS...]" >&2; exit 2 ;;
esac
