#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the encoder-made test files in this folder (lame, ffmpeg). The
# durations ffprobe gives for them are written into tests/media/real_files_test.cpp.
set -euo pipefail
cd "$(dirname "$0")"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
sine() { ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=$1:duration=$2" "${@:3}"; }

sine 44100 1.3 -ac 2 "$t/s44.wav"
sine 22050 1.3 -ac 1 "$t/s22m.wav"
sine 11025 1.3 -ac 2 "$t/s11.wav"
lame --quiet -b 128 --noreplaygain "$t/s44.wav" cbr128.mp3
lame --quiet -V 5 --noreplaygain "$t/s44.wav" vbr_xing.mp3
lame --quiet -b 32 "$t/s22m.wav" mpeg2_mono.mp3
lame --quiet -b 32 --resample 11.025 "$t/s11.wav" mpeg25.mp3
lame --quiet -b 64 -m m --id3v1-only --tt "Old Tag Song" --ta "Old Artist" --tl "Old Album" \
  --ty 1999 --tn 7 "$t/s44.wav" mono_id3v1.mp3
ffmpeg -v error -y -i "$t/s44.wav" -c:a mp2 -b:a 128k layer2.mp2
sine 22050 1.0 -ac 1 -y -c:a wmav2 -b:a 32k wmav2.wma
for codec in pcm_s16le:pcm16 pcm_f32le:float32 pcm_s24le:pcm24; do
  sine 8000 0.7 -y -c:a "${codec%%:*}" "${codec##*:}.wav"
done
ffmpeg -v error -y -f lavfi -i "color=c=red:s=16x16" -frames:v 1 cover.jpg
tags=(-metadata "title=Café ☕ 𝄞" -metadata "artist=Ärtist" -metadata "album=Albüm"
      -metadata:s:v "title=Front" -metadata:s:v "comment=Cover (front)" -disposition:v attached_pic)
ffmpeg -v error -y -i cbr128.mp3 -i cover.jpg -map 0 -map 1 -c copy -id3v2_version 3 \
  "${tags[@]}" -metadata track=3/12 v23_utf16_cover.mp3
ffmpeg -v error -y -i vbr_xing.mp3 -i cover.jpg -map 0 -map 1 -c copy -id3v2_version 4 \
  "${tags[@]}" -metadata track=5 v24_utf8_cover.mp3
ffmpeg -v error -y -i cbr128.mp3 -c copy -id3v2_version 3 \
  -metadata "REPLAYGAIN_TRACK_GAIN=-10.00 dB" -metadata "REPLAYGAIN_ALBUM_GAIN=-20.00 dB" rg.mp3
for f in *.mp3 *.mp2 *.wav; do
  echo "$f $(ffprobe -v error -show_entries format=duration -of csv=p=0 "$f")"
done
