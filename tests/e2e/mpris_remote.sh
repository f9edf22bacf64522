#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# playerctl drives the windowed KIV over MPRIS on a private session bus:
# a file URI opens, play, pause and stop ask for a state rather than toggle,
# next and previous, position, volume, loop and shuffle; the metadata; the
# signals a song change and a seek send; wrong calls change nothing; Quit
# ends the program. Playback is real GStreamer into a fakesink.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
source "$(dirname "$0")/lib/playerctl.sh"
setup_window_test 480x640x24
export XDG_DATA_HOME=$WORK/data  # where -RegServer writes and the bus looks
start_session_bus "$XDG_DATA_HOME/dbus-1/services"

song() {  # folder file title artist album
  mkdir -p "$WORK/music/$1"
  ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=30" -ac 2 -f wav - |
    lame --quiet -b 128 --tt "$3" --ta "$4" --tl "$5" - "$WORK/music/$1/$2"
}
song A 1.mp3 First Ann Alpha
song A 2.mp3 Second Ann Alpha
mkdir -p "$WORK/music/Docs"
echo notes >"$WORK/music/Docs/notes.txt"

start_window --root "$WORK/music" --audio-sink "fakesink sync=true"

# KIV handles requests in order: once a volume request of its own shows in
# the state, every request before it was handled.
handled() {
  pc volume "0.$1"
  state_holds "\"MusicVolume\":$1,"
}
mpris_call() {  # method [arguments as GVariant text]
  timeout 10 gdbus call --session --dest org.mpris.MediaPlayer2.kiv --object-path /org/mpris/MediaPlayer2 \
    --method "org.mpris.MediaPlayer2.Player.$1" "${@:2}"
}

expect Stopped status
pc play || true  # nothing loaded: nothing to play (playerctl sees CanPlay false)
expect Stopped status
pc open "file://$WORK/music/A/1.mp3"
expect Playing status
expect First metadata title
expect Ann metadata artist
expect Alpha metadata album
length=$(pc metadata mpris:length)
(( length >= 29000000 && length <= 31000000 )) || { echo "FAIL: length $length"; exit 1; }
[[ $(pc metadata xesam:url) == "file://$WORK/music/A/1.mp3" ]] || { echo "FAIL: url $(pc metadata xesam:url)"; exit 1; }

pc play-pause
expect Paused status
pc play
expect Playing status
pc play  # a second play keeps it playing
handled 31
expect Playing status
pc pause
expect Paused status
pc pause
pc stop  # a stop while paused must not start the music
handled 32
expect Paused status
pc play
expect Playing status
pc stop
expect Paused status
pc play
expect Playing status

pc next
expect Second metadata title
pc previous
expect First metadata title

gdbus monitor --session --dest org.mpris.MediaPlayer2.kiv >"$WORK/signals" 2>&1 &
monitor=$!
for _ in $(seq 100); do grep -q "is owned by" "$WORK/signals" && break; sleep 0.1; done
pc position 12
state_holds '"PositionSeconds":12'
position=$(pc position)
[[ ${position%%.*} -ge 12 && ${position%%.*} -le 14 ]] || { echo "FAIL: position $position"; exit 1; }
pc pause
expect Paused status
pc open "file://$WORK/music/A/2.mp3"  # a song change that also starts playing
expect Second metadata title
expect Playing status
handled 33  # its signals follow the song change's
for _ in $(seq 100); do grep -q "'Volume': <0.33" "$WORK/signals" && break; sleep 0.1; done
kill "$monitor"
grep -q "Seeked (int64 12000000" "$WORK/signals" || { echo "FAIL: no Seeked"; cat "$WORK/signals"; exit 1; }
changes=$(grep PropertiesChanged "$WORK/signals")
grep -q "'PlaybackStatus': <'Playing'>" <<<"$changes" || { echo "FAIL: no PlaybackStatus change: $changes"; exit 1; }
grep -q "'Metadata': <{'mpris:trackid'" <<<"$changes" || { echo "FAIL: no Metadata change: $changes"; exit 1; }
if grep -q "'Position'" <<<"$changes"; then echo "FAIL: Position was signalled"; exit 1; fi

pc volume 0.5
expect 0.500000 volume
state_holds '"MusicVolume":50'
pc loop Track
expect Track loop
state_holds '"RepeatAlbum":2'
pc loop None
expect None loop
pc shuffle On
expect On shuffle
state_holds '"PlayShuffle":1'

# Wrong calls: a D-Bus error each, and nothing changes. The position is
# held by a pause, and each step ends with a change the state shows, so
# every call before it was handled.
pc pause
expect Paused status
held=$(timeout 10 "$kiv" --command state | grep -o '"PositionSeconds":[0-9]*,')
if mpris_call Seek "'ten'" 2>/dev/null; then echo "FAIL: Seek took a string"; exit 1; fi
if mpris_call OpenUri "'http://example.invalid/a.mp3'" 2>/dev/null; then echo "FAIL: an http URI was taken"; exit 1; fi
# Neither a song that is not there nor a file that is no song replaces the list.
root=$(timeout 10 "$kiv" --command state | grep -o '"RootFolder":"[^"]*"')
for uri in "file://$WORK/music/A/9.mp3" "file://$WORK/music/Docs/notes.txt"; do
  if mpris_call OpenUri "'$uri'" 2>/dev/null; then echo "FAIL: OpenUri took $uri"; exit 1; fi
done
if timeout 10 gdbus call --session --dest org.mpris.MediaPlayer2.kiv --object-path /org/mpris/MediaPlayer2 \
  --method org.freedesktop.DBus.Properties.Set org.mpris.MediaPlayer2.Player LoopStatus "<'Sometimes'>" 2>/dev/null; then
  echo "FAIL: LoopStatus took a wrong value"; exit 1
fi
mpris_call SetPosition "objectpath '/org/kiv/track/t0'" "int64 20000000" >/dev/null  # stale: ignored
pc loop Playlist
state_holds '"RepeatAlbum":1'
state_holds "$held"
state_holds "$root"
expect Second metadata title
expect Paused status
# A rate of 0 pauses, as the convention has it.
pc play
expect Playing status
timeout 10 gdbus call --session --dest org.mpris.MediaPlayer2.kiv --object-path /org/mpris/MediaPlayer2 \
  --method org.freedesktop.DBus.Properties.Set org.mpris.MediaPlayer2.Player Rate "<0.0>" >/dev/null
expect Paused status

timeout 10 gdbus call --session --dest org.mpris.MediaPlayer2.kiv --object-path /org/mpris/MediaPlayer2 \
  --method org.mpris.MediaPlayer2.Quit >/dev/null
timeout 20 tail --pid="$KIV_PID" -f /dev/null || { echo "FAIL: Quit did not end KIV"; exit 1; }
KIV_PID=

# With the activation file -RegServer writes, a call to the name starts KIV.
# (A bus watches only the service folders that existed when it started: a
# session after the registration finds the file by itself, this one is told.)
"$kiv" -RegServer
timeout 10 gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.ReloadConfig >/dev/null
timeout 30 gdbus call --session --dest org.mpris.MediaPlayer2.kiv --object-path /org/mpris/MediaPlayer2 \
  --method org.mpris.MediaPlayer2.Player.Play >/dev/null || { echo "FAIL: the bus did not start KIV"; exit 1; }
KIV_PID=$(timeout 10 gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID org.mpris.MediaPlayer2.kiv | grep -o '[0-9]\+' | tail -n1)
# kiv runs the player, its program in its private folder, in its place.
[[ $(readlink "/proc/$KIV_PID/exe") == "$(dirname "$kiv")/libexec/kiv/kiv" ]] ||
  { echo "FAIL: the name is not KIV's: $KIV_PID"; exit 1; }
# The last song is resumed paused, as it was left; the Play may come before
# or after that.
for _ in $(seq 100); do
  status=$(pc status 2>/dev/null) || status=
  [[ $status == Playing || $status == Paused ]] && break
  sleep 0.1
done
[[ $status == Playing || $status == Paused ]] || { echo "FAIL: the started KIV is $status"; exit 1; }
expect Second metadata title
expect 0.500000 volume  # the volume set over MPRIS was kept
timeout 10 gdbus call --session --dest org.mpris.MediaPlayer2.kiv --object-path /org/mpris/MediaPlayer2 \
  --method org.mpris.MediaPlayer2.Quit >/dev/null
timeout 20 tail --pid="$KIV_PID" -f /dev/null || { echo "FAIL: Quit did not end the started KIV"; exit 1; }
KIV_PID=
echo PASS
