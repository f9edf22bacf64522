#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A window on an X display with no session bus: after KIV quits, nothing it
# started runs on (no bus started for the display by a library it uses).
# With the session's bus only as the runtime folder's socket, it still
# serves MPRIS there.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$WORK/music"
# Every process KIV starts inherits this mark.
mark=KIV_LEFTOVER_MARK=$$.$RANDOM
marked() { grep -lsxzF "$mark" /proc/[0-9]*/environ | cut -d/ -f3 || true; }

KIV_LEFTOVER_MARK=${mark#*=} start_window --root "$WORK/music"
state_holds '"viewMode":1'
kill -TERM "$KIV_PID"
wait "$KIV_PID" || { echo "FAIL: KIV ended with $?"; exit 1; }
KIV_PID=
left=$(marked)
if [[ -n $left ]]; then
  echo "FAIL: KIV left these running:"
  for pid in $left; do ps -o pid=,args= -p "$pid" || true; done
  kill $left 2>/dev/null || true
  exit 1
fi
echo "nothing left running without a session bus"

dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --nofork --nopidfile >/dev/null 2>&1 &
BUS_PID=$!
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/bus ]] && break; sleep 0.1; done
start_window --root "$WORK/music"
for _ in $(seq 100); do
  DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus timeout 10 playerctl -l 2>/dev/null | grep -qx kiv && break
  sleep 0.1
done
DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus timeout 10 playerctl -l 2>/dev/null | grep -qx kiv ||
  { echo "FAIL: no MPRIS on the runtime folder's bus"; exit 1; }
echo "the runtime folder's bus serves MPRIS"
echo PASS
