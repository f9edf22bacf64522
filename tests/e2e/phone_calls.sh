#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window with the phone's services as mocks on a private bus
# (ModemManager, UPower, logind): a call pauses the song and the end of the
# last call resumes it 3 s later (incoming, missed, outgoing abandoned, a call
# waiting, two calls), never a song paused before; the battery and the
# operator show in the state line.
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/lib/phone_services.sh"

mm() { call org.freedesktop.ModemManager1 /org/freedesktop/ModemManager1 "org.freedesktop.DBus.Mock.$@"; }
mock --template "$mocks/mm_template.py" -p '{"OperatorName": "Carrier", "SignalQuality": 60}'
mock --template upower -p '{"OnBattery": true}'
mock --template logind
upower SetupDisplayDevice 2 2 40.0 20.0 50.0 1.0 3600 0 true battery 1 >/dev/null
call org.freedesktop.login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.ListInhibitors >/dev/null

resume_set() { timer_set 1039; }
no_resume_set() { if resume_set; then echo "FAIL: a resume is set: $(state)"; exit 1; fi; }
# MMCallState: 1 dialing, 2 ringing out, 3 ringing in, 4 active, 6 waiting,
# 7 terminated; the reasons 4 terminated, 5 refused.
add_call() { mm AddCall "'$1'" "$2" | sed -E "s/.*'(.*)'.*/\1/"; }
set_state() { mm SetCallState "'$1'" "$2" "$3" >/dev/null; }
# A call ends and goes; ended is that moment (ms).
end_call() {
  set_state "$1" 7 "${2:-4}"
  ended=$(now_ms)
  mm RemoveCall "'$1'" >/dev/null
}
# An incoming call that connects; prints its path.
connected_call() {
  local path
  path=$(add_call 5550000 3)
  state_holds '"callState":"ringing"'
  set_state "$path" 4 3
  state_holds '"callState":"connected"'
  echo "$path"
}
# The resume is set now and plays the song about 3 s after the call ended.
resumes() {
  resume_set || { echo "FAIL: no resume set after $1: $(state)"; exit 1; }
  state_holds '"Paused":0'
  local waited=$(( $(now_ms) - ended ))
  (( waited >= 2500 )) || { echo "FAIL: $1: resumed ${waited} ms after the call, not 3 s"; exit 1; }
  echo "$1: paused, and resumed ${waited} ms after the call"
}

start_playing '"ResumeAfterCall"=dword:00000001\n'
state_holds '"operatorText":"Carrier"'
state_holds '"signalBars":3'
state_holds '"batteryPercent":40'
state_holds '"onMains":0'
state_holds '"sleepInhibited":1'
grep -q "'sleep', 'KIV'" <<<"$(call org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.login1.Manager.ListInhibitors)" || { echo "FAIL: logind holds no sleep inhibitor"; exit 1; }
echo "operator, signal, battery and the inhibitor are seen"

upower SetDeviceProperties /org/freedesktop/UPower/devices/DisplayDevice "{'Percentage': <15.0>}" >/dev/null
state_holds '"batteryPercent":15'
echo "a battery change shows"

path=$(connected_call)
state_holds '"Paused":1'
end_call "$path"
state_holds '"callState":"idle"'
state_holds '"pausedByCall":1'
resumes "an incoming call"

# Offered and ended without connecting.
path=$(add_call 5550001 3)
state_holds '"callState":"ringing"'
state_holds '"Paused":1'
end_call "$path" 5
state_holds '"callState":"idle"'
resumes "a missed call"

# Dialled, ringing out, abandoned before it connected.
path=$(add_call 5550002 1)
state_holds '"callState":"dialing"'
state_holds '"Paused":1'
set_state "$path" 2 0
end_call "$path"
state_holds '"callState":"idle"'
resumes "an abandoned outgoing call"

# A second call offered during a call changes nothing; turning it away does
# not resume while the first goes on; the first one's end does.
first=$(connected_call)
state_holds '"Paused":1'
second=$(add_call 5550003 6)
state_holds '"callState":"ringing"'
state_holds '"pausedByCall":1'
end_call "$second" 5
state_holds '"callState":"connected"'
no_resume_set
state_holds '"Paused":1'
end_call "$first"
state_holds '"callState":"idle"'
resumes "a call waiting, turned away"

# Two connected calls ending 1 s apart: the resume is set once, after the last.
first=$(connected_call)
second=$(add_call 5550004 6)
set_state "$second" 4 3
state_holds '"callSlot2":[1-9]'
end_call "$first"
first_ended=$ended
state_holds '"callSlot1":0,'
while (( $(now_ms) - first_ended < 1000 )); do no_resume_set; done
end_call "$second"
state_holds '"callState":"idle"'
resumes "two calls ending 1 s apart"

# Paused before the call: nothing is resumed, and no resume is even set.
timeout 10 "$kiv" --command play-pause
state_holds '"Paused":1'
path=$(connected_call)
end_call "$path"
state_holds '"callState":"idle"'
state_holds '"pausedByCall":0'
no_resume_set
echo "a song paused before the call stays paused"
stop_kiv

start_playing '"ResumeAfterCall"=dword:00000000\n'
path=$(connected_call)
end_call "$path"
state_holds '"callState":"idle"'
state_holds '"pausedByCall":1'
no_resume_set
state_holds '"Paused":1'
echo "with ResumeAfterCall 0 the song stays paused"
stop_kiv
echo PASS
