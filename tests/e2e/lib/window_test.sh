# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that drive the real window: a private Xvfb on a
# display number the server picks itself (tests running side by side never
# collide), a private home with its own XDG folders, and a cleanup that stops
# the program (KIV_PID, when set), the servers and the folder at exit.
# Sets DISPLAY, XVFB_PID and WORK, and kiv (the program, by its absolute
# path) where build is set.

start_xvfb() {
  local size=${1:-480x640x24} fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  read -r -t 10 number <"$fifo" || number=
  rm -f "$fifo"
  if [[ -z $number ]]; then
    echo "Xvfb did not start"
    return 1
  fi
  export DISPLAY=:$number
}

window_test_cleanup() {
  if [[ -n ${BUS_PID:-} ]]; then kill "$BUS_PID" 2>/dev/null || true; fi
  if [[ -n ${KIV_PID:-} ]]; then
    kill "$KIV_PID" 2>/dev/null || true
    # Its close still writes into the folders removed below, and a display
    # taken away meanwhile would close it that way instead.
    for _ in $(seq 100); do kill -0 "$KIV_PID" 2>/dev/null || break; sleep 0.1; done
  fi
  if [[ -n ${XVFB_PID:-} ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  if [[ -n ${WORK:-} ]]; then rm -rf "$WORK"; fi
}

# Skips the test (exit 0) where there is no Xvfb; fails when it cannot start.
setup_window_test() {
  command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 0; }
  WORK=$(mktemp -d)
  KIV_PID=
  trap window_test_cleanup EXIT
  start_xvfb "${1:-480x640x24}" || exit 1
  export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_STATE_HOME=$WORK/state
  export XDG_RUNTIME_DIR=$WORK/run XDG_CACHE_HOME=$WORK/cache
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  if [[ -n ${build:-} ]]; then kiv=$(cd "$build" && pwd)/kiv; fi
}

PRIVATE_BUS_CONFIG=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../data/dbus" && pwd)/private-bus.conf

# The private bus's configuration: no service folders but SERVICEDIR, when
# given, so nothing the machine has installed is started on it.
private_bus_config() {
  if [[ -z ${1:-} ]]; then
    echo "$PRIVATE_BUS_CONFIG"
    return
  fi
  sed "s|</busconfig>|  <servicedir>$1</servicedir>\n</busconfig>|" "$PRIVATE_BUS_CONFIG" >"$WORK/bus.conf"
  echo "$WORK/bus.conf"
}

# A private session bus for the rest of the test; programs started after
# this call reach only it. Skips the test (exit 0) where there is no
# dbus-daemon. start_session_bus [SERVICEDIR]
start_session_bus() {
  local out
  command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon is not installed"; exit 0; }
  out=$(dbus-daemon --config-file="$(private_bus_config "${1:-}")" --fork --nopidfile --print-address=1 \
    --print-pid=1) || return 1
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
  BUS_PID=$(sed -n 2p <<<"$out")
}

# A song of a 440 Hz tone: make_song FILE [SECONDS], 30 seconds unless told.
make_song() {
  mkdir -p "$(dirname "$1")"
  ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=${2:-30}" -ac 2 -f wav - |
    lame --quiet -b 128 - "$1"
}

# Waits until a visible window named KIV exists (generous: a loaded machine
# running tests side by side starts slowly).
wait_for_window() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name '^KIV$' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Polls the running KIV's state line (`$kiv --command state`) until it holds
# the text; fails the test when it never does.
state_holds() {
  local line=
  for _ in $(seq 100); do
    line=$(timeout 10 "$kiv" --command state 2>/dev/null) || line=
    grep -qF "$1" <<<"$line" && return 0
    sleep 0.1
  done
  echo "FAIL: the state never held $1: $line"
  if [[ -f ${WORK:-}/kiv.out ]]; then cat "$WORK/kiv.out"; fi
  exit 1
}

# start_window ARGS...: KIV with ARGS, its output in $WORK/kiv.out, until its
# window shows; fails the test when none does. Sets KIV_PID and WIN.
start_window() {
  "$kiv" "$@" >"$WORK/kiv.out" 2>&1 &
  KIV_PID=$!
  wait_for_window || { echo "FAIL: no KIV window"; cat "$WORK/kiv.out"; exit 1; }
  WIN=$(xdotool search --onlyvisible --name '^KIV$' | head -n1)
}

# A tap of 100 ms at (X, Y) in the window start_window opened.
window_tap() { xdotool mousemove --window "$WIN" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1; }
