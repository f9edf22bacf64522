#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window under a Wayland compositor that makes it another shape (its
# output turned to landscape; a phone shell's keyboard does the same):
# KIV lays out again at the new size, in landscape, and fills the window
# instead of showing its first frame between black bands.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/wayland_test.sh"

mkdir -p "$WORK/music/A"
for n in 01 02 03 04 05 06 07 08; do : >"$WORK/music/A/$n Song.mp3"; done
start_kiv --root "$WORK/music"
state_holds '"layout":"portrait"'
state_holds '"uiScale":2,"units":"240x320"'

swaymsg output HEADLESS-1 resolution 640x480 >/dev/null
state_holds '"layout":"landscape"'
state_holds '"uiScale":2,"units":"320x240"'
echo "laid out again in landscape"

if command -v grim >/dev/null; then
  # How bright a part of the compositor's picture is on average, 0 to 1000.
  brightness() { grim -g "$1" - | convert png:- -colorspace gray -format '%[fx:int(1000*mean)]' info:; }
  # Letterboxed, the first 480x640 frame would leave black bands 140
  # pixels wide at both sides; laid out anew, song rows fill the left.
  for _ in $(seq 100); do (( $(brightness "0,100 100x300") > 500 )) && break; sleep 0.1; done
  left=$(brightness "0,100 100x300")
  (( left > 500 )) || { echo "FAIL: the window's left is dark ($left): letterboxed"; exit 1; }
  echo "the picture fills the window"
else
  echo "SKIP: the picture's check needs grim"
fi
kill -TERM "$KIV_PID"
wait "$KIV_PID" || { echo "FAIL: KIV ended with $?"; cat "$WORK/kiv.out"; exit 1; }
KIV_PID=
echo PASS
