#!/usr/bin/env bash
# `make run`: shows what Orvane.scr does, then orvane, the storm as an XScreenSaver hack, then the
# web page.
#
#   tools/run.sh [--build] [build/win64/Orvane.scr] [OPTION...]
#
# --build (what make run gives) first installs what is missing (tools/install-deps.sh) and
# builds the presets win64, native and web, in a few lines (tools/showcase/build.py). With
# $DISPLAY set, four things run on that display one after the other, each saying first on the
# terminal how it ends: the saver (a key or a click ends it), then its about box (its Exit button
# closes it), in a copy of the Wine prefix kept in the user's cache (made the first time,
# remade when Wine changes) that is removed afterwards; then orvane in a window of its own (a key
# or a click); last the web page (build/web), installed into a folder of its own and served on
# 127.0.0.1 with its address printed (Enter or Ctrl-C stops it). The saver and orvane storm what
# the screen shows: a screen of one colour is said to stay one colour. A $DISPLAY that cannot be
# opened is said at once, in one line. Without a display, each runs on a private display and
# pictures land in out/: desktop.png, saver-start.png, saver-storm.png, saver-sweep.png,
# storm.gif, settings.png (see tools/showcase/windows.py), linux-storm.png and linux-storm.gif
# (tools/showcase/linux.py), web-storm.png (headless Chromium, tools/showcase/web.py); each GIF
# runs through one cycle of the storm, from the clean desktop to the clean picture the sweep
# leaves.
#
# The options, each also an environment variable (defaults in brackets):
#   --out DIR          ORVANE_RUN_OUT         where the pictures go [out]
#   --frame-ms N       ORVANE_RUN_FRAME_MS    time between sampled frames [40]
#   --seconds S        ORVANE_RUN_SECONDS     longest time to watch a storm's first cycle [15]
#   --gif-frames N     ORVANE_RUN_GIF_FRAMES  frames in each GIF [60]
#   --gif-scale P      ORVANE_RUN_GIF_SCALE   size of each GIF, percent [50]
#
# One run at a time writes a folder of pictures: a second one says that the first is running,
# and exits with 1. Ctrl-C ends it within seconds ("interrupted", exit code 130). Nothing is
# left running either way.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
# shellcheck disable=SC1091
. "$here/help.sh"
answer_help "$0" "$@"
# shellcheck disable=SC1091
. "$here/interrupt.sh"

build=
if [ "${1:-}" = --build ]; then
  build=1
  shift
fi
command=$([ -n "$build" ] && echo "make run" || echo "$0${*:+ $*}")
# The showcases find the harness (tests/harness) and the suites' modules on it.
export PYTHONPATH=$repo/tests${PYTHONPATH:+:$PYTHONPATH}
# Before anything is built: without python3 yet (make deps installs it) the showcases ask again.
if command -v python3 >/dev/null; then
  python3 "$here/showcase/display_check.py" --command "$command"
fi
scr=$repo/build/win64/Orvane.scr
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  scr=$1
  shift
fi
out=${ORVANE_RUN_OUT:-$repo/out}
for ((i = 1; i <= $#; i++)); do
  case "${!i}" in
    --out) j=$((i + 1)); out=${!j:-$out} ;;
    --out=*) out=${!i#--out=} ;;
  esac
done

# One run at a time into a folder: the lock is the folder's own, held until this run ends.
mkdir -p "$out"
exec {lock}<"$out"
if ! flock -n "$lock"; then
  # The run that holds it: of the processes with the folder open, the one started first (its
  # children inherit the folder; so do this shell's, the finder among them, left out).
  holder=$(python3 -c 'import os, sys
ours = {int(sys.argv[2]), os.getpid(), os.getppid()}
holders = []
for pid in (int(p) for p in os.listdir("/proc") if p.isdigit() and int(p) not in ours):
    try:
        if any(os.path.samefile(os.path.join(f"/proc/{pid}/fd", fd), sys.argv[1])
               for fd in os.listdir(f"/proc/{pid}/fd")):
            with open(f"/proc/{pid}/stat") as stat:
                holders.append((int(stat.read().rsplit(")", 1)[1].split()[19]), pid))
    except (OSError, ValueError, IndexError):
        pass
if holders:
    print(min(holders)[1])' "$out" $$ 2>/dev/null || true)
  echo "run: another run is already showing into $out${holder:+ (process $holder)}: wait for" \
    "it to end, or give this one a folder of its own (--out DIR)"
  exit 1
fi
interruptible

if [ -n "$build" ]; then
  run_interruptibly "$here/install-deps.sh"
  run_interruptibly python3 "$here/showcase/build.py" --jobs "${JOBS:-$(nproc)}" win64 native web
fi
if [ -n "${DISPLAY:-}" ]; then
  echo "run: on $DISPLAY one after the other: the Windows saver, its about box, orvane and the" \
    "web page"
fi
run_interruptibly python3 "$here/showcase/windows.py" --scr "$scr" --out "$out" "$@"
run_interruptibly python3 "$here/showcase/linux.py" --orvane "$repo/build/native/orvane" \
  --out "$out" "$@"
# Debian's own python3 for the page's showcase: it drives Chromium with Debian's selenium.
run_interruptibly /usr/bin/python3 "$here/showcase/web.py" --page "$repo/build/web" \
  --out "$out" "$@"
