#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the playback tests' songs of the formats after MPEG, WMA and WAV
# into the folder given: a second of a 440 Hz tone each, tagged, with a track
# gain of -10 dB and an album gain of -20 dB in the format's own tags.
set -euo pipefail
out=$1
mkdir -p "$out"
tone() {
  ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -ac 2 \
    -metadata "artist=Ärtist" -metadata "album=Albüm ☕" "$@"
}
gains=(-metadata "REPLAYGAIN_TRACK_GAIN=-10.00 dB" -metadata "REPLAYGAIN_ALBUM_GAIN=-20.00 dB")
tone -metadata "title=Flac Song" "${gains[@]}" "$out/song.flac"
tone -metadata "title=Vorbis Song" "${gains[@]}" -c:a libvorbis "$out/song.ogg"
tone -metadata "title=Ogg Flac Song" "${gains[@]}" -c:a flac -f ogg "$out/song.oga"
# Q7.8 dB towards -23 LUFS: -15 and -25 dB there are -10 and -20 at -18 LUFS.
tone -metadata "title=Opus Song" -metadata R128_TRACK_GAIN=-3840 -metadata R128_ALBUM_GAIN=-6400 \
  -c:a libopus -b:a 64k "$out/song.opus"
tone -metadata "title=Aac Song" -c:a aac -b:a 96k "$out/aac.m4a"
tone -metadata "title=Alac Song" -c:a alac "$out/alac.m4a"
/usr/bin/python3 - "$out/aac.m4a" "$out/alac.m4a" <<'PY'
import sys
from mutagen.mp4 import MP4, MP4FreeForm
for name in sys.argv[1:]:
    song = MP4(name)
    for key, value in (("track", b"-10.00 dB"), ("album", b"-20.00 dB")):
        song["----:com.apple.iTunes:replaygain_%s_gain" % key] = [MP4FreeForm(value)]
    song.save()
PY
