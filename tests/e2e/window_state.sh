#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window under Xvfb answers `kiv --command state` with its state
# line: a clicked song shows as playing, play-pause as paused.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
make_song "$WORK/music/A/1.mp3"

start_window --root "$WORK/music" --audio-sink "fakesink sync=true"

state_holds '"SongLoaded":0'
state_holds '"viewMode":1'
window_tap 200 120
state_holds "\"current\":\"$WORK/music/A/1.mp3\""
state_holds '"Status":0'
state_holds '"timers":[1029,1031,1034,1035,1036]'  # the position timer: it plays
timeout 10 "$kiv" --command play-pause
state_holds '"Paused":1'
state_holds '"Status":1'
if timeout 10 "$kiv" --command stat 2>/dev/null; then echo "FAIL: a misspelt command was taken"; exit 1; fi
kill -TERM "$KIV_PID"
wait "$KIV_PID" || true
KIV_PID=
if timeout 10 "$kiv" --command state 2>/dev/null; then echo "FAIL: a state with no KIV running"; exit 1; fi
echo PASS
