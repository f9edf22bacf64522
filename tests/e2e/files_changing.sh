#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Real decoding while the songs change on the disk: the headless program
# with GStreamer into a fakesink that keeps real time. A song deleted while
# it plays plays to its end, a gone next song is skipped once, a truncated
# song ends early without hanging, and with its folder gone the next and
# previous commands land on songs that are there; a repeated song gone
# stops once.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/live_script.sh"
live_setup

tone() { ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$1" -ac 2 -f wav - | lame --quiet -b 128 - "$2"; }
mkdir -p "$work/songs"
tone 2 "$work/songs/2s.mp3"
library() {  # a fresh copy: A/1..3, B/1..2
  rm -rf "$work/music"
  mkdir -p "$work/music/A" "$work/music/B"
  for s in A/1 A/2 A/3 B/1 B/2; do cp "$work/songs/2s.mp3" "$work/music/$s.mp3"; done
}
fail() { echo "FAIL: $*: $STATE"; live_log; exit 1; }
run() { live_start "$work/$1" "$kiv" --headless --audio-sink "fakesink sync=true" --root "$work/music"; }
# Waits for song to play; fails with what.
until_playing() { live_until 8 playing "$1" || fail "$2"; }
# Waits until the song after the current one plays, and notes how far the
# current one got.
reached=0
until_after() {
  reached=0
  for _ in $(seq 80); do
    live_state
    [[ $(field current) == *"$1" ]] || break
    reached=$(field PositionSeconds)
    live_send "wait 100"
  done
}

# The playing song and the next one deleted.
library
run deleted
live_send "tap 100 60"
until_playing A/1.mp3 "the first song never played"
rm "$work/music/A/1.mp3" "$work/music/A/2.mp3"
until_after A/1.mp3
((reached >= 1)) || fail "the deleted song was cut off at $reached s"
until_playing A/3.mp3 "after the gone song the next one did not play"
[[ $(log_count "Cannot play $work/music/A/2.mp3") == 1 ]] || fail "the gone song was not skipped once"
[[ $(log_count "Cannot play") == 1 ]] || fail "more songs failed than were gone"
live_quit

# Truncated while playing: to nothing, then to half its length.
library
run truncated
live_send "tap 100 60"
until_playing A/1.mp3 "the first song never played"
: >"$work/music/A/1.mp3"
until_playing A/2.mp3 "the song cut to nothing did not end"
truncate -s 16000 "$work/music/A/2.mp3"
until_playing A/3.mp3 "the song cut to half did not end"
[[ $(log_count "Cannot play") == 0 ]] || fail "a song that had started counted as failed"
live_send "tap 20 20" "tap 100 60"  # back to the list, and the empty song again
until_playing A/2.mp3 "the empty song did not give way to the next"
[[ $(log_count "Cannot play $work/music/A/1.mp3") == 1 ]] || fail "the empty song did not fail once"
live_quit

# The folder removed while its first song plays; then previous and next.
library
run folder
live_send "tap 100 60"
until_playing A/1.mp3 "the first song never played"
rm -rf "$work/music/A"
live_send "key previous"  # round to the queue's last song
until_playing B/2.mp3 "previous did not go round to the last song"
live_send "key previous"
until_playing B/1.mp3 "previous did not go back a song"
live_send "key previous"  # into the gone album: it fails and the next one plays
until_playing B/1.mp3 "previous into the gone album did not come back"
[[ $(log_count "Cannot play $work/music/A/3.mp3") == 1 ]] || fail "the gone song did not fail once"
live_send "key next" "key next"  # round the queue: past the gone album
until_playing B/1.mp3 "next did not pass the gone album"
[[ $(log_count "Cannot play") == 4 ]] || fail "not every gone song failed once"
[[ $(field QueueLength) == 5 ]] || fail "the queue changed"
live_quit
[[ $LIVE_EXIT == 0 ]] || fail "the program ended with $LIVE_EXIT"

# Repeating the song, deleted while it plays: it ends, cannot be opened
# again and stops once, shown as paused.
library
mkdir -p "$work/config"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n"RepeatAlbum"=dword:00000002\n' >"$work/config/settings.reg"
live_start "$work/repeat" "$kiv" --headless --audio-sink "fakesink sync=true" --config-dir "$work/config" \
  --root "$work/music"
live_send "tap 100 60"
until_playing A/1.mp3 "the first song never played"
rm "$work/music/A/1.mp3"
live_until 8 eval '[[ $(log_count "No song in the queue plays") == 1 ]]' || fail "the repeated song gone did not stop"
[[ $(log_count "Cannot play") == 1 && $(field Paused) == 1 ]] || fail "the stop is not one failure, shown paused"
live_quit
echo PASS
