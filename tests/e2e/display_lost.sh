#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The X server goes away under the playing window (as when a session or a
# phone's compositor restarts): KIV closes in order without it, with the
# service threads running (GStreamer, D-Bus, MPRIS, the control socket),
# says so once, exits 5, and the next start resumes the song at its place.
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/lib/phone_services.sh"
command -v playerctl >/dev/null || { echo "SKIP: playerctl is not installed"; exit 0; }
song=$work/music/A/1.mp3

mock --template upower -p '{"OnBattery": true}'
upower SetupDisplayDevice 2 2 40.0 20.0 50.0 1.0 3600 0 true battery 1 >/dev/null
start_playing ''
for _ in $(seq 100); do timeout 10 playerctl -p kiv status 2>/dev/null | grep -qx Playing && break; sleep 0.1; done
timeout 10 playerctl -p kiv position 40
state_holds '"PositionSeconds":4[0-9]'
echo "plays at 40 s"

# Other programs keep talking to it while the display goes.
( while :; do timeout 5 "$kiv" --command volume=60 >/dev/null 2>&1; timeout 5 playerctl -p kiv volume 0.7 >/dev/null 2>&1; done ) &
talker=$!
sleep 0.5
gone=$(now_ms)
{ kill -KILL "$XVFB_PID"; wait "$XVFB_PID"; } 2>/dev/null || true
XVFB_PID=
for _ in $(seq 100); do kill -0 "$KIV_PID" 2>/dev/null || break; sleep 0.1; done
ended=$(now_ms)
kill "$talker" 2>/dev/null || true
wait "$talker" 2>/dev/null || true
if kill -0 "$KIV_PID" 2>/dev/null; then echo "FAIL: KIV runs on 10 s after the display went"; exit 1; fi
code=0
wait "$KIV_PID" || code=$?
KIV_PID=
out=$(cat "$work/kiv.out")
[[ $code -eq 5 ]] || { echo "FAIL: exit status $code, not 5"; echo "$out"; exit 1; }
if grep -E "Sanitizer|runtime error|Segmentation|Aborted|X connection to" <<<"$out"; then
  echo "FAIL: a crash or Xlib's own exit"
  exit 1
fi
[[ $(grep -c 'went away' <<<"$out") -eq 1 ]] && grep -q '^kiv: the display :[0-9]* went away' <<<"$out" ||
  { echo "FAIL: not one line on the display: $out"; exit 1; }
echo "ended $((ended - gone)) ms after the display, with 5 and one line"

log=$(iconv -f UTF-16LE -t UTF-8 "$XDG_STATE_HOME/kiv/kiv.log" | tr -d '\r')
tail -n1 <<<"$log" | grep -q 'quit$' || { echo "FAIL: the log does not end with quit"; tail -n5 <<<"$log"; exit 1; }
settings=$(cat "$XDG_CONFIG_HOME/kiv/settings.reg")
grep -qxF "\"LastMusic\"=\"$song\"" <<<"$settings" || { echo "FAIL: the song is not kept"; echo "$settings"; exit 1; }
grep -qx '"LastPaused"=hex(4):00' <<<"$settings" || { echo "FAIL: not kept as playing"; echo "$settings"; exit 1; }
kept=$((16#$(sed -n 's/^"LastDuration"=dword:\([0-9a-f]*\)$/\1/p' <<<"$settings")))
(( kept >= 40 && kept <= 50 )) || { echo "FAIL: kept at $kept s, not at about 40"; exit 1; }
grep -qx '"CurrentTitle"=""' <<<"$settings" || { echo "FAIL: the title of a closed player is left"; exit 1; }
echo "the log and settings are closed as at a quit (song kept at $kept s)"

printf 'wait 1500\nstate\nquit\n' >"$work/resume.txt"
line=$("$kiv" --headless --config-dir "$XDG_CONFIG_HOME/kiv" --audio-sink "fakesink sync=true" \
  --script "$work/resume.txt" | grep '^{')
grep -qF "\"current\":\"$song\"" <<<"$line" || { echo "FAIL: the next start plays another song: $line"; exit 1; }
at=$(sed -n 's/.*"PositionSeconds":\([0-9]*\).*/\1/p' <<<"$line")
(( at >= kept && at <= kept + 3 )) || { echo "FAIL: the next start is at $at s, not $kept: $line"; exit 1; }
grep -qF '"Paused":0' <<<"$line" || { echo "FAIL: the next start does not play: $line"; exit 1; }
echo "the next start plays it from $at s"
echo PASS
