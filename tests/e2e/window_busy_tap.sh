#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A tap made while KIV is busy (here: stopped) reaches it only when it runs
# again, press and release together: it still counts as the 150 ms tap it
# was, and plays the song.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
make_song "$WORK/music/A/1.mp3" 5

start_window --root "$WORK/music" --audio-sink "fakesink sync=true"
state_holds '"viewMode":1'
xdotool mousemove --window "$WIN" 200 120
kill -STOP "$KIV_PID"
xdotool mousedown 1 sleep 0.15 mouseup 1
kill -CONT "$KIV_PID"
state_holds '"Status":0'
echo "the tap made while KIV was stopped plays the song"
echo PASS
