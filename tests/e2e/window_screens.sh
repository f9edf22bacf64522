#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The list screens in the real window under Xvfb: the song list of the root
# is drawn, a click on Back (through X, SDL and the window procedure) slides
# to the folder browser.
set -euo pipefail
build=$1 source=$2
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24

mkdir -p "$WORK/music/Album One" "$WORK/music/Album Two"
for n in 1 2 3; do : >"$WORK/music/Album One/0$n Song.mp3"; : >"$WORK/music/Album Two/0$n Tune.mp3"; done

# The colour of one screen pixel as "r,g,b".
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }
shot() { import -window root "$WORK/$1.png"; }

start_window --root "$WORK/music"
sleep 1  # the fade-in and the first frame ticks
shot list
# Song rows are light; the screen is not the black of an empty window.
row=$(pixel "$WORK/list.png" 240 300)
IFS=, read -r r g b <<<"$row"
(( r > 200 && g > 200 && b > 200 )) || { echo "FAIL: no light song list at (240,300): $row"; cat "$WORK/kiv.out"; exit 1; }
echo "song list drawn"

# Back is the left bottom button: units (14..82, 276..) at scale 2.
xdotool mousemove 90 580 click 1
sleep 1.5
shot folders
# The song list's title band is dark; the folder browser's header row is light.
before=$(pixel "$WORK/list.png" 6 70) after=$(pixel "$WORK/folders.png" 6 70)
IFS=, read -r r1 _ _ <<<"$before"
IFS=, read -r r2 _ _ <<<"$after"
(( r1 < 100 && r2 > 200 )) || { echo "FAIL: Back did not reach the folder browser ($before -> $after)"; exit 1; }
kill -TERM "$KIV_PID"
wait "$KIV_PID" || { echo "FAIL: KIV ended with $?"; exit 1; }
KIV_PID=
echo "Back reached the folder browser"
echo PASS
