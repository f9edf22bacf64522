#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window under Xvfb with no window manager, resized from outside
# as a desktop would: the state line shows the new units and layout, and the
# picture fills the window instead of the first frame letterboxed in it.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 1280x800x24
work=$WORK
kiv=$build/kiv

mkdir -p "$work/music/A"
for n in 01 02 03 04 05 06 07 08 09 10 11 12; do : >"$work/music/A/$n Song.mp3"; done

# The colour of one pixel as "r,g,b".
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }

"$kiv" --root "$work/music" --size 480x640 --scale 2 >"$work/kiv.out" 2>&1 &
KIV_PID=$!
wait_for_window || { echo "FAIL: no KIV window"; cat "$work/kiv.out"; exit 1; }
state_holds '"uiScale":2,"units":"240x320"'
state_holds '"layout":"portrait"'
win=$(xdotool search --onlyvisible --name '^KIV$' | head -n1)

# Whole on the screen, so that the picture of it is whole too.
xdotool windowmove "$win" 0 0 windowsize "$win" 1024 600
state_holds '"uiScale":2,"units":"512x300"'
state_holds '"layout":"landscape"'
sleep 0.5  # the frame of the new size reaches the window
import -window "$win" "$work/wide.png"
size=$(convert "$work/wide.png" -format '%wx%h' info:)
[[ $size == 1024x600 ]] || { echo "FAIL: the window is $size"; exit 1; }
# Letterboxed, the 480x640 frame would leave black bands 287 pixels wide
# at both sides; laid out anew, song rows reach the left edge and the
# button column the right one.
left=$(pixel "$work/wide.png" 8 300) right=$(pixel "$work/wide.png" 1016 300)
IFS=, read -r r g b <<<"$left"
(( r > 200 && g > 200 && b > 200 )) || { echo "FAIL: no song row at the left edge: $left"; exit 1; }
IFS=, read -r r g b <<<"$right"
(( r + g + b > 60 )) || { echo "FAIL: black at the right edge: $right"; exit 1; }

xdotool windowsize "$win" 480 720
state_holds '"units":"240x360"'
state_holds '"layout":"portrait"'
kill -TERM "$KIV_PID"
wait "$KIV_PID" || { echo "FAIL: KIV ended with $?"; cat "$work/kiv.out"; exit 1; }
KIV_PID=
echo PASS
