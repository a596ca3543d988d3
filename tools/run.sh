#!/usr/bin/env bash
# `make run`: shows what Orvane.scr does, then orvane, the storm as an XScreenSaver hack.
#
#   tools/run.sh [build/win64/Orvane.scr]
#
# With $DISPLAY set, four things run on that display one after the other, each saying first on
# the terminal how it ends: the saver (a key or a click ends it), then its about box (its Exit
# button closes it), in a copy of the Wine prefix kept in the user's cache (made the first time,
# remade when Wine changes) that is removed afterwards; then orvane in a window
# of its own (a key or a click); last the web page, served on 127.0.0.1 with its address printed
# (Enter or Ctrl-C stops it). A $DISPLAY that cannot be opened is said at once, in one line.
# Without a display, each runs on a private display and pictures land in out/: desktop.png,
# saver-start.png, saver-storm.png, saver-sweep.png, storm.gif, settings.png (see
# tools/showcase/windows.py), linux-storm.png and linux-storm.gif (tools/showcase/linux.py),
# web-storm.png (headless Chromium, tools/showcase/web.py); each GIF runs through one cycle of
# the storm, from the clean desktop to the clean picture the sweep leaves. ORVANE_RUN_FRAME_MS,
# ORVANE_RUN_SECONDS, ORVANE_RUN_GIF_FRAMES and ORVANE_RUN_GIF_SCALE set the frame timing (see
# any of them). Nothing is left running either way.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC1091
. "$here/help.sh"
answer_help "$0" "$@"
# The showcases find the harness (tests/harness) and the suites' modules on it.
export PYTHONPATH=$here/../tests${PYTHONPATH:+:$PYTHONPATH}
python3 "$here/showcase/display_check.py" --command "$0${*:+ $*}"
scr=${1:-$here/../build/win64/Orvane.scr}
[ $# -gt 0 ] && shift
if [ -n "${DISPLAY:-}" ]; then
  echo "run: on $DISPLAY one after the other: the Windows saver, its about box, orvane and the" \
    "web page"
fi
python3 "$here/showcase/windows.py" --scr "$scr" --out "$here/../out" "$@"
python3 "$here/showcase/linux.py" --orvane "$here/../build/native/orvane" \
  --out "$here/../out" "$@"
exec python3 "$here/showcase/web.py" --page "$here/../build/web" --out "$here/../out" "$@"
