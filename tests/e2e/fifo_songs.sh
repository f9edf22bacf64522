#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# FIFOs named like songs, reached by `kiv FILE` at the start and while KIV
# runs, by a song's failure and by next: each is a song that cannot be played, passed over with its log line
# and never waited on, and SIGTERM still closes KIV.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
unset DBUS_SESSION_BUS_ADDRESS
album=$WORK/music/A
mkdir -p "$album"
mkfifo "$album/1.mp3" "$album/3.mp3"
make_song "$album/2.mp3"
make_song "$album/4.mp3"

start_window --audio-sink "fakesink sync=true" "$album/1.mp3"
state_holds "\"current\":\"$album/2.mp3\""
state_holds '"Paused":0'
timeout 10 "$kiv" --command next
state_holds "\"current\":\"$album/4.mp3\""
# Given to the running KIV, as a file manager does.
timeout 10 "$kiv" "$album/1.mp3" || true
state_holds "\"current\":\"$album/2.mp3\""

kill -TERM "$KIV_PID"
for _ in $(seq 100); do kill -0 "$KIV_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$KIV_PID" 2>/dev/null; then echo "FAIL: SIGTERM did not close KIV"; exit 1; fi
wait "$KIV_PID" || true
KIV_PID=
log=$(iconv -f UTF-16LE -t UTF-8 "$XDG_STATE_HOME/kiv/kiv.log" | tr -d '\r')
for fifo in 1 3; do
  grep -qF "Cannot play $album/$fifo.mp3" <<<"$log" || { echo "FAIL: no line for $fifo.mp3: $log"; exit 1; }
done
echo PASS
