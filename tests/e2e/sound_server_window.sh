#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windowed KIV on its default output through a real sound server (a
# private PipeWire with WirePlumber and pipewire-pulse, a null sink): a
# volume change made on the server is KIV's volume over MPRIS too, and KIV's
# own change over MPRIS reaches the stream, without the two chasing each
# other; a server restart mid-song keeps the song playing.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
source "$(dirname "$0")/lib/playerctl.sh"
source "$(dirname "$0")/lib/private_pipewire.sh"
setup_window_test 480x640x24
trap 'pw_stop; window_test_cleanup' EXIT
make_song "$WORK/music/A/1.mp3"
pw_start "$WORK/pw"  # the session bus MPRIS is on, too
stream_volume() { pactl list sink-inputs 2>/dev/null | sed -n 's/^\s*Volume:.* \([0-9]*\)% .*/\1/p' | head -n1; }
stream_holds_volume() {
  for _ in $(seq 100); do
    [[ $(stream_volume) == "$1" ]] && return 0
    sleep 0.1
  done
  echo "FAIL: the stream plays at $(stream_volume) %, not $1 %"
  exit 1
}

start_window --root "$WORK/music" --cache-dir "$WORK/cache"
state_holds '"viewMode":1'
window_tap 200 120  # the first song
expect Playing status
stream_holds_volume 80
expect 0.800000 volume

pactl set-sink-input-volume "$(pactl list short sink-inputs | cut -f1 | head -n1)" 30%
expect 0.300000 volume
state_holds '"MusicVolume":30,'
pc volume 0.6
stream_holds_volume 60
state_holds '"MusicVolume":60,'
[[ $(stream_volume) == 60 && $(pc volume) == 0.600000 ]] ||
  { echo "FAIL: the volume moved on: stream $(stream_volume) %, KIV $(pc volume)"; exit 1; }

pw_server_stop
state_holds '"audioOutput":"lost"'
pw_server_start || pw_skip "the private PipeWire did not start again"
state_holds '"audioOutput":"ok"'
stream_holds_volume 60
expect Playing status
kill -TERM "$KIV_PID"
wait "$KIV_PID" || true
KIV_PID=
if grep -q "Cannot play\|CRITICAL" "$WORK/kiv.out"; then cat "$WORK/kiv.out"; exit 1; fi
echo PASS
