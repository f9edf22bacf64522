#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The player in the real window under Xvfb: a click on a song (through X,
# SDL and the window procedure) slides to the now-playing screen with the
# album's folder.jpg as its cover, and the top-left button slides back.
# The frames reach the window without OpenGL: while the song plays no GL
# library is mapped and the program runs under 20 threads.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
make_song "$WORK/music/A/1.mp3"
convert -size 300x300 xc:'#e01010' "$WORK/music/A/folder.jpg"

pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }

start_window --root "$WORK/music" --cache-dir "$WORK/cache" --audio-sink "fakesink sync=true"
state_holds '"viewMode":1'
window_tap 200 120  # the first song
state_holds '"viewMode":2'
state_holds '"hasAlbumPicture":true'
state_holds "\"CurrentAlbum\":\"$WORK/music/A/folder.jpg\""
if gl=$(grep -oE 'lib(GL|GLX|EGL|LLVM)[-._a-zA-Z0-9]*' "/proc/$KIV_PID/maps" | sort -u | tr '\n' ' ') &&
  [[ -n $gl ]]; then
  echo "FAIL: GL libraries in the window's process: $gl"
  exit 1
fi
# Where mpg123's decoder is installed, the MP3 does not bring in libav's plugin.
if gst-inspect-1.0 mpg123audiodec >/dev/null 2>&1 && grep -q libgstlibav "/proc/$KIV_PID/maps"; then
  echo "FAIL: libav's plugin decodes the MP3 although mpg123's is there"
  exit 1
fi
threads=$(ls "/proc/$KIV_PID/task" | wc -l)
(( threads < 20 )) || { echo "FAIL: $threads threads while playing"; exit 1; }
echo "no GL, $threads threads"
sleep 1  # the panel's fade
import -window root "$WORK/player.png"
IFS=, read -r r g b <<<"$(pixel "$WORK/player.png" 240 330)"
(( r > 180 && g < 80 && b < 80 )) || { echo "FAIL: no red cover at (240,330): $r,$g,$b"; exit 1; }
echo "the player shows the cover"

window_tap 40 40  # top-left: back to the songs
state_holds '"viewMode":1'
kill -TERM "$KIV_PID"
wait "$KIV_PID" || true
KIV_PID=
echo PASS
