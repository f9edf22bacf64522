#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The song list's text search in the real window under Xvfb: keys typed on
# the list open the field with what they type (accents through the
# keyboard's own layout), Backspace and Escape edit and close it, and
# Return plays the first match with the whole list as its queue.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
make_song "$WORK/music/Abba/Gold/01 Dancing Queen.mp3" 5
make_song "$WORK/music/Björk/Début/01 Human Behaviour.mp3" 5
make_song "$WORK/music/Björk/Début/02 Crying.mp3" 5

start_window --root "$WORK/music" --audio-sink "fakesink sync=true"
state_holds '"viewMode":1'
xdotool windowfocus --sync "$WIN" 2>/dev/null || true

xdotool type --delay 30 'bjork'
state_holds '"searchOpen":true,"searchText":"bjork","searchResults":2'
xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace
state_holds '"searchText":"","searchResults":3'
xdotool key Escape
state_holds '"searchOpen":false'
# xdotool types a character the layout lacks through a spare key code.
xdotool type --delay 30 'début cry'
state_holds '"searchText":"début cry","searchResults":1'
xdotool key Return
state_holds "\"current\":\"$WORK/music/Björk/Début/02 Crying.mp3\""
state_holds '"viewMode":2'
state_holds '"QueueIndex":2,"QueueLength":3'
echo PASS
