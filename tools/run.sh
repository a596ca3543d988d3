#!/usr/bin/env bash
# `make run`: shows what Orvane.scr does, then orvane, the storm as an XScreenSaver hack.
#
#   tools/run.sh [build/win64/Orvane.scr]
#
# With $DISPLAY set, the saver runs on that display (a key or a click ends it), then the settings
# dialog (close it to finish), in a fresh Wine prefix that is removed afterwards. Without a
# display, both run on a private Xvfb and pictures land in out/: desktop.png, saver-start.png,
# saver-storm.png, saver-sweep.png, storm.gif, settings.png. ORVANE_RUN_FRAME_MS,
# ORVANE_RUN_SECONDS, ORVANE_RUN_GIF_FRAMES and ORVANE_RUN_GIF_SCALE set the frame timing (see
# tools/showcase/windows.py). Then build/native/orvane, the same way: in a window of its own on
# $DISPLAY, or on a private Xvfb saving out/linux-storm.gif and linux-storm.png (see
# tools/showcase/linux.py). Last the web page (build/web): served on 127.0.0.1 with its address
# printed when there is a display, else stormed in headless Chromium into out/web-storm.png (see
# tools/showcase/web.py). Nothing is left running either way.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC1091
. "$here/help.sh"
answer_help "$0" "$@"
scr=${1:-$here/../build/win64/Orvane.scr}
[ $# -gt 0 ] && shift
# The showcases find the harness (tests/harness) and the suites' modules on it.
export PYTHONPATH=$here/../tests${PYTHONPATH:+:$PYTHONPATH}
python3 "$here/showcase/windows.py" --scr "$scr" --out "$here/../out" "$@"
python3 "$here/showcase/linux.py" --orvane "$here/../build/native/orvane" \
  --out "$here/../out" "$@"
exec python3 "$here/showcase/web.py" --page "$here/../build/web" --out "$here/../out" "$@"
