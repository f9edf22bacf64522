#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window under Xvfb with no window manager, resized from outside
# as a desktop would: the state line shows the new units and layout, and the
# picture fills the window instead of the first frame letterboxed in it.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 1280x800x24
mkdir -p "$WORK/music/A"
for n in 01 02 03 04 05 06 07 08 09 10 11 12; do : >"$WORK/music/A/$n Song.mp3"; done

# The colour of one pixel as "r,g,b".
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }

start_window --root "$WORK/music" --size 480x640 --scale 2
state_holds '"uiScale":2,"units":"240x320"'
state_holds '"layout":"portrait"'
win=$WIN

# Whole on the screen, so that the picture of it is whole too.
xdotool windowmove "$win" 0 0 windowsize "$win" 1024 600
state_holds '"uiScale":2,"units":"512x300"'
state_holds '"layout":"landscape"'
# Letterboxed, the 480x640 frame would leave black bands 287 pixels wide
# at both sides; laid out anew, song rows reach the left edge and the
# button column the right one. The new frame reaches the window a moment
# after the state says so: look until it has, for 5 s at most.
filled() {
  import -window "$win" "$WORK/wide.png"
  size=$(convert "$WORK/wide.png" -format '%wx%h' info:)
  left=$(pixel "$WORK/wide.png" 8 300) right=$(pixel "$WORK/wide.png" 1016 300)
  [[ $size == 1024x600 ]] || return 1
  IFS=, read -r r g b <<<"$left"
  (( r > 200 && g > 200 && b > 200 )) || return 1
  IFS=, read -r r g b <<<"$right"
  (( r + g + b > 60 ))
}
for _ in $(seq 50); do filled && break; sleep 0.1; done
filled || { echo "FAIL: the window is $size, at its left edge $left, at its right $right"; exit 1; }

xdotool windowsize "$win" 480 720
state_holds '"units":"240x360"'
state_holds '"layout":"portrait"'
kill -TERM "$KIV_PID"
wait "$KIV_PID" || { echo "FAIL: KIV ended with $?"; cat "$WORK/kiv.out"; exit 1; }
KIV_PID=
echo PASS
