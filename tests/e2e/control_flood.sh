#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window under Xvfb, playing, takes a flood on its control socket:
# garbage, oversized commands, 100 clients at once, silent clients, another
# user. It stays alive, keeps drawing on time, runs each valid command once,
# refuses the rest and lets go of every client.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
make_song "$WORK/music/A/1.mp3" 60
# Another user may pass through to the program's own folder, which must stop them.
chmod 711 "$WORK" "$XDG_RUNTIME_DIR"

start_window --root "$WORK/music" --audio-sink "fakesink sync=true"
state_holds '"viewMode":1'
window_tap 200 120
state_holds "\"current\":\"$WORK/music/A/1.mp3\""
state_holds '"Status":0'

python3 "$(dirname "$0")/lib/control_flood.py" "$XDG_RUNTIME_DIR/kiv/control" "$KIV_PID" ||
  { echo "FAIL: the flood"; cat "$WORK/kiv.out"; exit 1; }

kill -0 "$KIV_PID" || { echo "FAIL: KIV did not survive the flood"; cat "$WORK/kiv.out"; exit 1; }
timeout 10 "$kiv" --command volume=77 || { echo "FAIL: a command after the flood was refused"; exit 1; }
state_holds '"MusicVolume":77'
kill -TERM "$KIV_PID"
wait "$KIV_PID" || { echo "FAIL: KIV ended with $?"; cat "$WORK/kiv.out"; exit 1; }
KIV_PID=
echo PASS
