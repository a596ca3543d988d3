#!/usr/bin/env bash
# A private Wine environment: an Xvfb display of its own and a WINEPREFIX copied from the
# template that tests/harness/wineprefix.py makes once (wineboot, the fonts, the X11 driver's
# settings), in a temporary folder.
#
#   wine-env.sh setup            start the display, copy the prefix (the benchmarks' environment)
#   wine-env.sh exec PROGRAM...  run a Windows program in an environment of its own, made for it
#                                and removed after it (the test programs' emulator)
#   wine-env.sh teardown         end every Wine process of the set-up one and the display, remove
#                                all
#
# The set-up environment's state lives in $ORVANE_WINE_STATE (default: build/wine-state).
# $ORVANE_SCREEN sets the display's size (default 1024x768x24); $ORVANE_MONITORS splits it into
# monitors, xrandr geometries "WIDTH/MMxHEIGHT/MM+X+Y" separated by blanks, the first one
# primary.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC1091
. "$here/help.sh"
answer_help "$0" "${1:-}"  # not the arguments of a program it runs
# The display is started and ended by the harness's Xvfb (tests/harness/xvfb.py), as every test
# starts one; the prefix is copied by its wineprefix.py.
harness() { PYTHONPATH=$here/../tests${PYTHONPATH:+:$PYTHONPATH} python3 -m "$@"; }
state=${ORVANE_WINE_STATE:-$here/../build/wine-state}
geometry=${ORVANE_SCREEN:-1024x768x24}
monitors=${ORVANE_MONITORS:-}

setup() {
  teardown_quiet
  mkdir -p "$state"
  local root started display xvfb_pid
  root=$(mktemp -d -t orvane-wine.XXXXXX)
  # On a free display, once the server accepts connections; it never resets, so that what is set
  # on it (xrandr's monitors) stays when no client is connected for a moment.
  started=$(harness harness.xvfb start --screen "$geometry" --log "$root/xvfb.log")
  read -r display xvfb_pid <<<"$started"
  # A prefix that cannot be made (a cache that cannot be written) leaves no display behind.
  harness harness.wineprefix copy "$root/prefix" || {
    harness harness.xvfb stop "$xvfb_pid"
    rm -rf "$root"
    return 1
  }
  cat >"$state/env" <<ENV
export DISPLAY=$display
export WINEPREFIX=$root/prefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
export ORVANE_XVFB_PID=$xvfb_pid
export ORVANE_WINE_ROOT=$root
ENV
  # shellcheck disable=SC1091
  . "$state/env"
  set_monitors
  if [ -n "$monitors" ]; then
    # Wine reads the monitors through Xinerama, which follows xrandr's, when its server starts.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1
    wineserver -w
  fi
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
  harness harness.xvfb stop "$ORVANE_XVFB_PID" || true
  rm -rf "$ORVANE_WINE_ROOT" "$state"
}

case "${1:-}" in
  setup) setup ;;
  teardown) teardown_quiet ;;
  exec) shift; exec env PYTHONPATH="$here/../tests${PYTHONPATH:+:$PYTHONPATH}" \
    python3 -m harness.wineprefix run --screen "$geometry" "$@" ;;
  *) echo "usage: $0 setup|teardown|exec PROGRAM [ARGS...]" >&2; exit 2 ;;
esac
