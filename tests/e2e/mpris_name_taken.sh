#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Another program (another user's KIV on a shared bus) holds the MPRIS name:
# KIV runs on and serves under the instance name the convention gives a
# second player, and playerctl still finds it.
set -euo pipefail
build=$1
command -v playerctl >/dev/null || { echo "SKIP: playerctl is not installed"; exit 0; }
/usr/bin/python3 -c 'import dbus' 2>/dev/null || { echo "SKIP: python3-dbus is not installed"; exit 0; }
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
start_session_bus

/usr/bin/python3 -c '
import dbus, sys, time
bus = dbus.SessionBus()
bus.request_name("org.mpris.MediaPlayer2.kiv", dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
print("held", flush=True)
time.sleep(120)
' >"$WORK/holder.out" &
holder=$!
trap 'kill $holder 2>/dev/null || true; window_test_cleanup' EXIT
for _ in $(seq 100); do grep -q held "$WORK/holder.out" && break; sleep 0.1; done

mkdir -p "$WORK/music/A"
start_window --root "$WORK/music" --audio-sink "fakesink sync=true"
for _ in $(seq 100); do
  timeout 10 playerctl -l 2>/dev/null | grep -qx "kiv.instance$KIV_PID" && break
  sleep 0.1
done
timeout 10 playerctl -l | grep -qx "kiv.instance$KIV_PID" || { echo "FAIL: players: $(playerctl -l 2>&1)"; exit 1; }
[[ $(timeout 10 playerctl -p "kiv.instance$KIV_PID" status) == Stopped ]] || { echo "FAIL: no status"; exit 1; }
state_holds '"SongLoaded":0'  # and the program runs on
kill -0 "$KIV_PID"
echo PASS
