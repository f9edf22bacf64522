#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What MPRIS clients see of a FLAC, Opus, M4A and Ogg Vorbis song opened
# through OpenUri: its title, artist and album (UTF-8 in several scripts),
# its length and its album picture. Playback is real GStreamer into a
# fakesink, the client playerctl on a private session bus.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
source "$(dirname "$0")/lib/playerctl.sh"
setup_window_test 480x640x24
start_session_bus

album=$WORK/music/Álbum
mkdir -p "$album"
song() {  # file title, then the encoder's options
  ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=20" -ac 2 \
    -metadata "title=$2" -metadata "artist=Ärtist Ἀθῆναι" -metadata "album=Альбом 唱片" "${@:3}" "$album/$1"
}
song 1.flac "Flac Sóng"
song 2.opus "Opus Sóng" -c:a libopus -b:a 32k
song 3.m4a "M4a Sóng" -c:a aac -b:a 64k
song 4.ogg "Vorbis Sóng" -c:a libvorbis
ffmpeg -v error -f lavfi -i "color=c=red:s=16x16" -frames:v 1 "$album/folder.jpg"

start_window --root "$WORK/music" --audio-sink "fakesink sync=true"


for s in "1.flac:Flac Sóng" "2.opus:Opus Sóng" "3.m4a:M4a Sóng" "4.ogg:Vorbis Sóng"; do
  file=${s%%:*}
  pc open "file://$album/$file"
  expect "file://$(sed 's/Á/%C3%81/' <<<"$album")/$file" metadata xesam:url
  expect Playing status
  expect "${s#*:}" metadata title
  expect "Ärtist Ἀθῆναι" metadata artist
  expect "Альбом 唱片" metadata album
  expect "file://$(sed 's/Á/%C3%81/' <<<"$album")/folder.jpg" metadata mpris:artUrl
  for _ in $(seq 50); do
    length=$(pc metadata mpris:length 2>/dev/null) || length=0
    (( length >= 19000000 )) && break
    sleep 0.1
  done
  (( length >= 19000000 && length <= 21000000 )) || { echo "FAIL: $file: length $length"; exit 1; }
  echo "$file: title, artist, album, length $length and picture as tagged"
done
echo PASS
