#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The card taken out while a song plays, with real decoding (GStreamer into
# a fakesink that keeps real time): the song plays to its end, playback then
# stops at once and shows as paused, the program stays quiet and answers,
# the browser shows what is left, and with the card back Play plays and the
# song index is rebuilt. As root the card is a tmpfs in a mount namespace of
# the test's own, unmounted lazily as a desktop does; otherwise its folder
# is renamed away (KIV_TEST_OWN_MOUNTS=no asks for that).
set -euo pipefail
if [[ $EUID == 0 && -z ${KIV_TEST_OWN_MOUNTS:-} ]] && unshare -m --propagation private true 2>/dev/null; then
  KIV_TEST_OWN_MOUNTS=yes exec unshare -m --propagation private bash "$0" "$@"
fi
build=$1
source "$(dirname "$0")/lib/live_script.sh"
live_setup
trap '[[ -z ${mounted:-} ]] || umount -l "$work/media/card" 2>/dev/null; rm -rf "$work"' EXIT

card=$work/media/card
mkdir -p "$work/songs" "$card"
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" -ac 2 -f wav - |
  lame --quiet -b 128 - "$work/songs/2s.mp3"
fill() {
  mkdir -p "$card/A" "$card/B"
  for s in A/1 A/2 B/1; do cp "$work/songs/2s.mp3" "$card/$s.mp3"; done
}
mount_card() { mount -t tmpfs -o size=4m card "$card"; }
mounted=
if [[ ${KIV_TEST_OWN_MOUNTS:-} == yes ]] && mount_card 2>/dev/null; then mounted=yes; fi
fill
take_out() { if [[ -n $mounted ]]; then umount -l "$card" && rmdir "$card"; else mv "$card" "$work/away"; fi; }
put_back() { if [[ -n $mounted ]]; then mkdir "$card" && mount_card && fill; else mv "$work/away" "$card"; fi; }
fail() { echo "FAIL: $*: $STATE"; live_log; exit 1; }

live_start "$work/run" "$kiv" --headless --audio-sink "fakesink sync=true" --root "$card"
live_send "tap 100 60"
live_until 8 playing A/1.mp3 || fail "the first song never played"
take_out
reached=0
stopped() {
  [[ $(field current) != */A/1.mp3 ]] || reached=$(field PositionSeconds)
  [[ $(log_count "No song in the queue plays") == 1 ]]
}
live_until 8 stopped || fail "playback did not stop"
((reached >= 1)) || fail "the song playing was cut off at $reached s"
[[ $(log_count "Cannot play") == 1 ]] || fail "not one failure once the card was gone"
[[ $(field Paused) == 1 && $(field Status) == 1 && ,$(timers), != *,1034,* ]] || fail "the stop does not show as paused"
before=$(cpu_ticks)
live_send "wait 1000"
live_state
(($(cpu_ticks) - before < 50)) || fail "stopped, the program still used $(($(cpu_ticks) - before)) ticks in a second"
[[ $(log_count "Cannot play") == 1 ]] || fail "the program went on trying"

live_send "command 302"  # paused: the next song is only loaded
live_state
[[ $(field current) == "$card/B/1.mp3" && $(field Paused) == 1 ]] || fail "next did not load the next song paused"
live_send "command 301"
live_until 8 eval '[[ $(log_count "Cannot play") == 2 ]]' || fail "play did not try the song"
[[ $(field Paused) == 1 ]] || fail "the failed try does not show as paused"

# The browser, one level up, lists what is there; the card's folder, searched
# now, holds nothing.
live_send "tap 20 20" "tap 20 290"
live_state
[[ $(field viewMode) == 0 && $(field BrowseFolder) == "$work/media" ]] || fail "not in the browser"
[[ $(field FolderListRows) == 1 || -z $mounted ]] || fail "the taken card is still listed"
live_send "tap 60 35"  # the browsed folder itself
live_state
[[ $(field RootSongCount) == 0 && $(field viewMode) == 1 ]] || fail "the search of what is left found songs"

put_back
live_send "tap 20 290" "tap 60 63"  # back, and the card
live_state
[[ $(field RootFolder) == "$card" && $(field RootSongCount) == 3 ]] || fail "the card's songs are not listed again"
live_send "tap 120 290"  # now playing, and play
live_send "command 301"
live_until 8 playing B/1.mp3 || fail "play did not play with the card back"
live_quit
[[ $LIVE_EXIT == 0 ]] || fail "the program ended with $LIVE_EXIT"

# The index the searches left gives what a full search gives.
with=$("$kiv" --list-songs "$card")
without=$("$kiv" --no-index --list-songs "$card")
[[ $with == "$without" && $(wc -l <<<"$with") == 3 ]] || { echo "FAIL: indexed search: $with / $without"; exit 1; }
[[ -s $XDG_CACHE_HOME/kiv/songs.index ]] || { echo "FAIL: no song index"; exit 1; }
echo "PASS${mounted:+ (tmpfs)}"
