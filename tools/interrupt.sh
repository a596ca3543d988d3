# shellcheck shell=bash
# Ctrl-C for the project's shell scripts (each sources this and calls interruptible), the way
# every entry point of the project ends on it (tests/harness/reaper.py): within seconds, one line
# "interrupted" from the outermost one, exit code 130, nothing left running and no temporary
# folder left.

_interrupt_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# interruptible: starts the script's watcher (reaper.py, watching this shell) and traps Ctrl-C.
# The outermost entry point marks everything it starts (ORVANE_REAP) and gives it a temporary
# folder of its own ($TMPDIR), removed at its end. The script's own clean-up for its end goes
# in a function on_exit, which runs first, whatever the end.
interruptible() {
  _interrupt_outermost=
  if [ -z "${ORVANE_REAP:-}" ]; then
    _interrupt_outermost=1
    ORVANE_REAP=$$-$(date +%s%N)
    export ORVANE_REAP
  fi
  # The watcher is no process of the script's: it outlives it, and the outer watchers wait for
  # it (ORVANE_REAPER_OF).
  exec {_interrupt_fd}> >(exec env -u ORVANE_REAP ORVANE_REAPER_OF="$ORVANE_REAP" \
    setsid -w python3 "$_interrupt_here/../tests/harness/reaper.py" --pid $$)
  _interrupt_pid=$!
  if [ -n "$_interrupt_outermost" ]; then
    reap mark "ORVANE_REAP=$ORVANE_REAP"
    TMPDIR=$(mktemp -d -t orvane-tmp.XXXXXX)
    export TMPDIR
    reap dir "$TMPDIR"
    # As /tmp is, open to others to pass through; what is made in it keeps its own modes.
    chmod 755 "$TMPDIR"
  fi
  # Where "interrupted" goes: the script's own error output, whatever a command in hand has
  # redirected.
  exec {_interrupt_err}>&2
  trap _interrupt_on_int INT
  trap _interrupt_on_exit EXIT
}

# reap KIND VALUE: what the watcher cleans up at the script's end, however it ends: "dir PATH",
# "xvfb PID" or "prefix PATH" (tests/harness/reaper.py).
reap() {
  printf '%s %s\n' "$1" "$2" >&"$_interrupt_fd"
}

# run_interruptibly COMMAND...: runs the command so that Ctrl-C ends the script at once, even
# while the command itself goes on (a Wine program, a benchmark); its exit code.
# (A command run in the background ignores Ctrl-C unless given it back, and reads nothing unless
# given the script's input.)
run_interruptibly() {
  env --default-signal=INT "$@" <&0 &
  wait $!
}

# run_cut_short COMMAND...: as run_interruptibly, what the command prints passed on only until
# Ctrl-C: the relays end on it at once, so a benchmark's figure of a part cut short never shows.
run_cut_short() {
  local out err relay_out relay_err code=0
  exec {out}> >(exec env --default-signal=INT cat)
  relay_out=$!
  exec {err}> >(exec env --default-signal=INT cat >&2)
  relay_err=$!
  env --default-signal=INT "$@" <&0 >&"$out" 2>&"$err" &
  exec {out}>&- {err}>&-
  wait $! || code=$?
  # All it printed is out before the script goes on.
  wait "$relay_out" "$relay_err" 2>/dev/null || true
  return "$code"
}

_interrupt_on_int() {
  trap '' INT
  [ -z "$_interrupt_outermost" ] || echo "interrupted" >&"$_interrupt_err"
  # Nothing more from this script: what it would say of a part cut short is no result.
  exec >/dev/null 2>&1
  _interrupt_cut=1
  exit 130
}

_interrupt_on_exit() {
  local code=$?
  trap '' INT
  if [ -n "${_interrupt_cut:-}" ]; then
    # What it started goes first: a command run in the background ignores Ctrl-C.
    local job
    for job in $(jobs -p); do kill "$job" 2>/dev/null || true; done
  fi
  if declare -F on_exit >/dev/null; then on_exit || true; fi
  # Now: what the script started may hold the watcher's pipe open.
  if [ -n "${_interrupt_cut:-}" ] && [ -n "$_interrupt_outermost" ]; then
    echo interrupt >&"$_interrupt_fd"
  else
    echo end >&"$_interrupt_fd"
  fi
  exec {_interrupt_fd}>&-
  wait "$_interrupt_pid" 2>/dev/null || true
  exit "$code"
}
