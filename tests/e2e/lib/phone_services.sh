# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run the real window with the phone's services as
# python-dbusmock mocks: one private bus stands in for both the system and
# the session bus. Skips (exit 0) where the mocks or the bus cannot run.
# Expects build and source set; sets work, kiv, mocks, KIV_PID and WIN.
source "$(dirname "${BASH_SOURCE[0]}")/window_test.sh"
/usr/bin/python3 -c 'import dbusmock' 2>/dev/null || { echo "SKIP: python3-dbusmock is not installed"; exit 0; }
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon is not installed"; exit 0; }
setup_window_test 480x640x24
work=$WORK
mocks=$source/tests/platform/mocks
SERVICE_PIDS=()
phone_cleanup() {
  if [[ -n ${KIV_PID:-} ]]; then kill "$KIV_PID" 2>/dev/null || true; wait "$KIV_PID" 2>/dev/null || true; fi
  KIV_PID=
  for pid in "${SERVICE_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  window_test_cleanup
}
trap phone_cleanup EXIT

dbus-daemon --config-file="$(private_bus_config)" --nofork --print-address=3 3>"$work/bus.address" 2>/dev/null &
SERVICE_PIDS+=($!)
for _ in $(seq 100); do [[ -s $work/bus.address ]] && break; sleep 0.1; done
address=$(head -n1 "$work/bus.address")
[[ -n $address ]] || { echo "FAIL: no private bus"; exit 1; }
export DBUS_SYSTEM_BUS_ADDRESS=$address DBUS_SESSION_BUS_ADDRESS=$address
unset XDG_SESSION_ID

mock() { /usr/bin/python3 -m dbusmock "$@" >/dev/null 2>&1 & SERVICE_PIDS+=($!); }
# Calls a method until the service is up and answers.
call() {
  local dest=$1 path=$2 method=$3 reply
  shift 3
  for _ in $(seq 100); do
    reply=$(gdbus call --system --dest "$dest" --object-path "$path" --method "$method" "$@" 2>/dev/null) &&
      { echo "$reply"; return 0; }
    sleep 0.1
  done
  echo "FAIL: $dest $method never answered" >&2
  exit 1
}
upower() { call org.freedesktop.UPower /org/freedesktop/UPower "org.freedesktop.DBus.Mock.$@"; }

mkdir -p "$work/music/A" "$XDG_CONFIG_HOME/kiv"
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=120" -ac 2 -f wav - |
  lame --quiet -b 64 - "$work/music/A/1.mp3"

source "$(dirname "${BASH_SOURCE[0]}")/kiv_state.sh"
# Whether a timer is set now.
timer_set() { grep -qE "\"timers\":\\[([0-9]+,)*$1[],]" <<<"$(state)"; }
# Polls until the timer has run out (about 15 s at most).
timer_gone() {
  for _ in $(seq 150); do timer_set "$1" || return 0; sleep 0.1; done
  echo "FAIL: timer $1 never ran out: $(state)"
  exit 1
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# KIV with these settings lines (REGEDIT4 values) and options, playing the song.
start_playing() {
  local settings=$1
  shift
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n%b' "$settings" >"$XDG_CONFIG_HOME/kiv/settings.reg"
  start_window --root "$work/music" --audio-sink "fakesink sync=true" "$@"
  state_holds '"viewMode":1'
  # A loaded machine can lose a tap on the way through X: tap again while
  # the list still shows and nothing plays.
  for _ in $(seq 5); do
    window_tap 200 120
    for _ in $(seq 30); do
      grep -qE '"Status":0|"viewMode":[02]' <<<"$(state)" && break 2
      sleep 0.1
    done
  done
  state_holds '"Status":0'
  state_holds '"Paused":0'
}
stop_kiv() {
  kill -TERM "$KIV_PID"
  wait "$KIV_PID" || true
  KIV_PID=
}
