#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The player on a real sound server (a private PipeWire with WirePlumber
# and pipewire-pulse, a null sink): the stream names itself for the phone's
# audio policy and starts at KIV's volume; a change on the server becomes
# KIV's volume, kept; the server killed mid-song is the output's loss, not
# the song's: the player says so, and once the server is back the same song
# plays on from about where it was. With no server at all the player says
# there is no sound, and plays out loud once a server comes.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/private_pipewire.sh"
source "$(dirname "$0")/lib/live_script.sh"
live_setup
trap 'pw_stop; rm -rf "$work"' EXIT

mkdir -p "$work/music/A"
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=30" -ac 2 -f wav - |
  lame --quiet -b 128 - "$work/music/A/1.mp3"
cp "$work/music/A/1.mp3" "$work/music/A/2.mp3"
fail() { echo "FAIL: $*: $STATE"; live_log; cat "$LIVE_DIR/stderr"; exit 1; }
# The state line's field, after the one in live_script.sh took the first match.
output() { sed -n 's/.*"audioOutput":"\([a-z]*\)".*/\1/p' <<<"$STATE"; }
stream() { pactl list sink-inputs 2>/dev/null; }
stream_volume() { stream | sed -n 's/^\s*Volume:.* \([0-9]*\)% .*/\1/p' | head -n1; }
# pactl sees the stream once it plays.
stream_holds() {
  for _ in $(seq 100); do
    stream | grep -qE "$1" && return 0
    sleep 0.1
  done
  return 1
}

pw_start "$work/pw"

live_start "$work/run" "$kiv" --headless --config-dir "$work/config" --audio-sink autoaudiosink --root "$work/music"
live_send "tap 100 60"
live_until 8 playing A/1.mp3 || fail "the first song never played"
stream_holds 'media.role = "music"' || fail "no stream with a role: $(stream)"
props=$(stream)
for want in 'media.role = "music"' 'application.name = "KIV"' 'application.id = "kiv"' \
  'application.icon_name = "kiv"'; do
  grep -qF "$want" <<<"$props" || fail "the stream lacks $want: $props"
done
live_state
[[ $(field MusicVolume) == 80 && $(stream_volume) == 80 ]] ||
  fail "KIV shows $(field MusicVolume), the stream plays at $(stream_volume) %"

# The phone's volume keys act on the server.
pactl set-sink-input-volume "$(pactl list short sink-inputs | cut -f1 | head -n1)" 50%
live_until 5 eval '[[ $(field MusicVolume) == 50 ]]' || fail "the server's 50 % never became KIV's volume"
live_send "wait 500"
live_state
[[ $(field MusicVolume) == 50 && $(stream_volume) == 50 ]] ||
  fail "the volume went on moving: KIV $(field MusicVolume), stream $(stream_volume) %"
grep -q '"MusicVolume"=dword:00000032' "$work/config/settings.reg" ||
  fail "the server's volume was not kept: $(grep MusicVolume "$work/config/settings.reg")"
live_send "key up"  # KIV's own step reaches the server
live_until 5 eval '[[ $(stream_volume) == $(field MusicVolume) && $(field MusicVolume) != 50 ]]' ||
  fail "KIV's change never reached the stream: $(stream_volume) %"
echo "stream properties and one volume: ok"

live_until 10 eval '(( $(field PositionSeconds) >= 3 ))' || fail "the song never reached 3 s"
pw_server_stop
live_until 5 eval '[[ $(output) == lost ]]' || fail "the lost server never showed"
at=$(field PositionSeconds)
live_send "wait 1500" "snap $work/lost.png"
live_state
[[ $(output) == lost && $(field current) == */A/1.mp3 && $(field Paused) == 0 ]] ||
  fail "without its server the player did not keep the song"
(($(field PositionSeconds) <= at + 1)) || fail "the position ran on without sound from $at"
[[ $(log_count "Cannot play") == 0 ]] || fail "the lost server was blamed on the song"
[[ $(log_count "Sound output lost") == 1 ]] || fail "the loss was not logged once"
pw_server_start || pw_skip "the private PipeWire did not start again"
live_until 10 eval '[[ $(output) == ok ]]' || fail "the output never came back"
live_until 10 eval '(( $(field PositionSeconds) > at + 1 ))' || fail "the song did not play on"
[[ $(field current) == */A/1.mp3 ]] || fail "another song plays after the server came back"
((at >= 3)) || fail "the song went on from $at s"
stream_holds 'application.id = "kiv"' || fail "no stream after the server came back"
live_send "snap $work/back.png"
live_state
[[ $(log_count "Cannot play") == 0 && $(log_count "Sound output back") == 1 ]] || fail "log"
echo "server restart mid-song: ok (lost at $at s)"
live_quit
[[ $LIVE_EXIT == 0 ]] || fail "the program ended with $LIVE_EXIT"
grep -qiE 'CRITICAL' "$LIVE_DIR/stderr" && fail "GStreamer complained: $(cat "$LIVE_DIR/stderr")"

# The message across the middle of the cover: white text while the output
# was lost, gone after.
band() { convert "$1" -crop "300x14+90+351" -format '%[fx:int(255*maxima.r)]' info:; }
lit=$(band "$work/lost.png") clear=$(band "$work/back.png")
((lit > 230 && clear < 230)) || fail "the message was not shown while lost ($lit) and gone after ($clear)"

# No server at all: autoaudiosink settles for its silent stand-in, unless
# the machine has a sound card it can open.
pw_server_stop
if gst-launch-1.0 -v audiotestsrc num-buffers=1 ! autoaudiosink 2>&1 | grep -q fake-audio-sink; then
  live_start "$work/none" "$kiv" --headless --config-dir "$work/config" --audio-sink autoaudiosink --root "$work/music"
  live_send "tap 100 60"
  live_until 8 eval '[[ $(output) == none ]]' || fail "no sound output was not noticed"
  live_send "wait 1000"
  live_state
  [[ $(log_count "No sound output") == 1 ]] || fail "not said once in the log"
  pw_server_start || pw_skip "the private PipeWire did not start again"
  live_until 10 eval '[[ $(output) == ok ]]' || fail "the output never came with the server"
  stream_holds 'application.id = "kiv"' || fail "no stream once the server came"
  live_quit
  echo "no server: ok"
else
  echo "SKIP (part): autoaudiosink opens a sound card here without a server"
fi
echo PASS
