# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that act on the files while the headless program
# runs: the program reads its script from a pipe, so between lines the test
# may delete, truncate or unmount, and then reads the program's state. With
# a real audio sink a "wait" really waits. A program that does not answer
# within 30 s counts as hung.

# A folder of the test's own (work, removed at exit) holding the program's
# XDG folders, and kiv, the program in build.
live_setup() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  kiv=$(cd "$build" && pwd)/kiv
  export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
}

# live_start LOGDIR ARGS...: starts `ARGS --state-dir LOGDIR --script -`;
# stderr goes to LOGDIR/stderr.
live_start() {
  LIVE_DIR=$1
  shift
  mkdir -p "$LIVE_DIR"
  coproc LIVE { exec "$@" --state-dir "$LIVE_DIR" --script - 2>"$LIVE_DIR/stderr"; }
  LIVE_IN=${LIVE[1]} LIVE_OUT=${LIVE[0]}
}

live_send() { printf '%s\n' "$@" >&"$LIVE_IN"; }

# Sets STATE to the program's state line.
live_state() {
  live_send state
  if ! read -r -t 30 STATE <&"$LIVE_OUT"; then
    echo "FAIL: the program did not answer (hung or ended): $(cat "$LIVE_DIR/stderr")"
    exit 1
  fi
}

# A field of STATE: its number or its text.
field() { sed -n "s/.*\"$1\":\"\\{0,1\\}\\([^\",}]*\\).*/\\1/p" <<<"$STATE"; }

# The program's log as UTF-8 lines, and how many of them hold TEXT.
live_log() { iconv -f UTF-16LE -t UTF-8 "$LIVE_DIR/kiv.log" | tr -d '\r'; }
log_count() { live_log | grep -cF -- "$1" || true; }

# live_until SECONDS COMMAND...: polls every 100 ms of real time, the state
# read first, until COMMAND succeeds; false when it never does.
live_until() {
  local tries=$(($1 * 10))
  shift
  for ((i = 0; i < tries; i++)); do
    live_state
    "$@" && return 0
    live_send "wait 100"
  done
  return 1
}

# The running timers' ids, comma-separated.
timers() { sed -n 's/.*"timers":\[\([^]]*\)\].*/\1/p' <<<"$STATE"; }

# True when the state shows SONG (a path's end) as the current one, playing.
playing() { [[ $(field current) == *"$1" && ,$(timers), == *,1034,* && $(field Paused) == 0 ]]; }

# CPU time the program has used, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$LIVE_PID/stat"; }

# Ends the script with quit and waits for the exit; its status in LIVE_EXIT.
live_quit() {
  live_send quit
  exec {LIVE_IN}>&-
  LIVE_EXIT=0
  wait "$LIVE_PID" || LIVE_EXIT=$?
}
