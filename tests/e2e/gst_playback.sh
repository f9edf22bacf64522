#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Real decoding: the headless program with GStreamer into a fakesink that
# keeps real time plays an album through into the next one by itself, plays
# .wav and .wma, and skips a file that is no audio.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kiv=$(cd "$build" && pwd)/kiv

tone() { ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -ac 2 "$@"; }
mkdir -p "$work/music/A" "$work/music/B"
tone -f wav - | lame --quiet -b 128 - "$work/music/A/1.mp3"
tone -f wav - | lame --quiet -b 128 - "$work/music/A/2.mp3"
tone "$work/music/A/3.wav"
tone -c:a wmav2 "$work/music/B/1.wma"
head -c 20000 /dev/urandom >"$work/music/B/2.mp3"  # named as music, holds none
tone -f wav - | lame --quiet -b 128 - "$work/music/B/3.mp3"

# Real time: the script's waits really wait, so sample the state often.
script="tap 100 60"
for _ in $(seq 40); do script+=$'\nwait 250\nstate'; done
out=$(timeout 60 "$kiv" --headless --audio-sink "fakesink sync=true" --state-dir "$work" --root "$work/music" \
  --script - <<<"$script")
order=$(grep -o '"current":"[^"]*"' <<<"$out" | sed 's/.*music\///; s/"$//' | uniq | tr '\n' ' ')
[[ $order == "A/1.mp3 A/2.mp3 A/3.wav B/1.wma B/3.mp3 A/1.mp3 "* ]] || { echo "FAIL: played $order"; exit 1; }
wma=$(grep '"current":"[^"]*B/1.wma"' <<<"$out" | tail -n1)
grep -q '"DurationSeconds":1' <<<"$wma" || { echo "FAIL: the player gave the .wma no duration: $wma"; exit 1; }
log=$(iconv -f UTF-16LE -t UTF-8 "$work/kiv.log" | tr -d '\r')
[[ $(grep -c "Cannot play $work/music/B/2.mp3" <<<"$log") -ge 1 ]] || { echo "FAIL: log: $log"; exit 1; }
echo PASS
