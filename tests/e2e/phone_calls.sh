#!/usr/bin/env bash
# The real window with the phone's services as mocks on a private bus
# (ModemManager, UPower, logind): a call pauses the song and its end resumes
# it 3 s later, never a song paused before; the battery and the operator
# show in the state line.
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/lib/window_test.sh"
/usr/bin/python3 -c 'import dbusmock' 2>/dev/null || { echo "SKIP: python3-dbusmock is not installed"; exit 0; }
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon is not installed"; exit 0; }
setup_window_test 480x640x24
work=$WORK
kiv=$build/kiv
mocks=$source/tests/platform/mocks
SERVICE_PIDS=()
phone_cleanup() {
  if [[ -n ${KIV_PID:-} ]]; then kill "$KIV_PID" 2>/dev/null || true; wait "$KIV_PID" 2>/dev/null || true; fi
  KIV_PID=
  for pid in "${SERVICE_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  window_test_cleanup
}
trap phone_cleanup EXIT

# One private bus stands in for both the system and the session bus.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus.address" 2>/dev/null &
SERVICE_PIDS+=($!)
for _ in $(seq 100); do [[ -s $work/bus.address ]] && break; sleep 0.1; done
address=$(head -n1 "$work/bus.address")
[[ -n $address ]] || { echo "FAIL: no private bus"; exit 1; }
export DBUS_SYSTEM_BUS_ADDRESS=$address DBUS_SESSION_BUS_ADDRESS=$address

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
mm() { call org.freedesktop.ModemManager1 /org/freedesktop/ModemManager1 "org.freedesktop.DBus.Mock.$@"; }
mock --template "$mocks/mm_template.py" -p '{"OperatorName": "Carrier", "SignalQuality": 60}'
mock --template upower -p '{"OnBattery": true}'
mock --template logind
call org.freedesktop.UPower /org/freedesktop/UPower org.freedesktop.DBus.Mock.SetupDisplayDevice \
  2 2 40.0 20.0 50.0 1.0 3600 0 true battery 1 >/dev/null
call org.freedesktop.login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.ListInhibitors >/dev/null

mkdir -p "$work/music/A" "$XDG_CONFIG_HOME/kiv"
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=120" -ac 2 -f wav - |
  lame --quiet -b 64 - "$work/music/A/1.mp3"

state() { timeout 10 "$kiv" --command state 2>/dev/null || true; }
# Polls the state line until it holds the text (about 15 s at most).
state_holds() {
  local line
  for _ in $(seq 150); do
    line=$(state)
    grep -qF "$1" <<<"$line" && return 0
    sleep 0.1
  done
  echo "FAIL: the state never held $1: $line"
  exit 1
}
# Whether the resume after a call (timer 1039) is set now.
resume_set() { grep -qE '"timers":\[[0-9,]*1039' <<<"$(state)"; }
no_resume_set() { if resume_set; then echo "FAIL: a resume is set: $(state)"; exit 1; fi; }
# KIV with ResumeAfterCall as given, playing the song.
start_playing() {
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n"ResumeAfterCall"=dword:0000000%s\n' "$1" \
    >"$XDG_CONFIG_HOME/kiv/settings.reg"
  "$kiv" --root "$work/music" --audio-sink "fakesink sync=true" >"$work/kiv.out" 2>&1 &
  KIV_PID=$!
  wait_for_window || { echo "FAIL: no KIV window"; cat "$work/kiv.out"; exit 1; }
  state_holds '"viewMode":1'
  local win
  win=$(xdotool search --onlyvisible --name '^KIV$' | head -n1)
  xdotool mousemove --window "$win" 200 120 mousedown 1 sleep 0.1 mouseup 1
  state_holds '"Status":0'
  state_holds '"Paused":0'
}
stop_kiv() {
  kill -TERM "$KIV_PID"
  wait "$KIV_PID" || true
  KIV_PID=
}
# An incoming call that connects and ends; prints the moment it ended (ns).
incoming_call() {
  local path
  path=$(mm AddCall "'5550000'" 3 | sed -E "s/.*'(.*)'.*/\1/")
  state_holds '"callState":"ringing"'
  state_holds '"Paused":1'
  mm SetCallState "'$path'" 4 3 >/dev/null
  state_holds '"callState":"connected"'
  mm SetCallState "'$path'" 7 4 >/dev/null
  date +%s%N
  mm RemoveCall "'$path'" >/dev/null
  state_holds '"callState":"idle"'
}

start_playing 1
state_holds '"operatorText":"Carrier"'
state_holds '"signalBars":3'
state_holds '"batteryPercent":40'
state_holds '"onMains":0'
state_holds '"sleepInhibited":1'
grep -q "'sleep', 'KIV'" <<<"$(call org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.login1.Manager.ListInhibitors)" || { echo "FAIL: logind holds no sleep inhibitor"; exit 1; }
echo "operator, signal, battery and the inhibitor are seen"

call org.freedesktop.UPower /org/freedesktop/UPower org.freedesktop.DBus.Mock.SetDeviceProperties \
  /org/freedesktop/UPower/devices/DisplayDevice "{'Percentage': <15.0>}" >/dev/null
state_holds '"batteryPercent":15'
echo "a battery change shows"

ended=$(incoming_call | tail -n1)
state_holds '"pausedByCall":1'
resume_set || { echo "FAIL: no resume set after the call: $(state)"; exit 1; }
state_holds '"Paused":0'
waited=$(( ($(date +%s%N) - ended) / 1000000 ))
(( waited >= 2500 )) || { echo "FAIL: resumed ${waited} ms after the call, not 3 s"; exit 1; }
echo "an incoming call paused the song, which resumed ${waited} ms after the call"

# Paused before the call: nothing is resumed, and no resume is even set.
timeout 10 "$kiv" --command play-pause
state_holds '"Paused":1'
incoming_call >/dev/null
state_holds '"pausedByCall":0'
no_resume_set
echo "a song paused before the call stays paused"
stop_kiv

start_playing 0
incoming_call >/dev/null
state_holds '"pausedByCall":1'
no_resume_set
state_holds '"Paused":1'
echo "with ResumeAfterCall 0 the song stays paused"
stop_kiv
echo PASS
