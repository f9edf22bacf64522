#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM during start-up, while the media player's library file is set
# aside, ends KIV in order and puts the file back. The root holds links that
# branch at every level (2^22 paths to 23 folders), which once kept the
# start-up's song search, and with it the signal, waiting for minutes.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24

levels=22
for ((i = 0; i <= levels; i++)); do
  mkdir -p "$WORK/music/f$i"
  : >"$WORK/music/f$i/s.mp3"
  if ((i < levels)); then
    ln -s "../f$((i + 1))" "$WORK/music/f$i/a"
    ln -s "../f$((i + 1))" "$WORK/music/f$i/b"
  fi
done
player="$WORK/device/Application Data/Microsoft/Media Player"
mkdir -p "$player"
echo library >"$player/XMEMediaLibrary.mlb"

"$kiv" --root "$WORK/music/f0" --device-root "$WORK/device" >"$WORK/kiv.out" 2>&1 &
KIV_PID=$!
# The signals are blocked from the start; a KIV stuck in the search would
# outlive the cleanup's SIGTERM.
trap 'kill -KILL "$KIV_PID" 2>/dev/null || true; window_test_cleanup' EXIT
for _ in $(seq 300); do [[ -e $player/XMEMediaLibrary.bak ]] && break; sleep 0.1; done
[[ -e $player/XMEMediaLibrary.bak ]] || { echo "FAIL: the library file was never set aside"; cat "$WORK/kiv.out"; exit 1; }

kill -TERM "$KIV_PID"
for _ in $(seq 300); do kill -0 "$KIV_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$KIV_PID" 2>/dev/null; then echo "FAIL: SIGTERM did not end KIV within 30 s"; exit 1; fi
wait "$KIV_PID" || { echo "FAIL: KIV ended with $?"; cat "$WORK/kiv.out"; exit 1; }
KIV_PID=
[[ ! -e $player/XMEMediaLibrary.bak ]] || { echo "FAIL: the set-aside file stayed"; exit 1; }
[[ $(cat "$player/XMEMediaLibrary.mlb") == library ]] || { echo "FAIL: the library file did not come back"; exit 1; }
log=$(iconv -f UTF-16LE -t UTF-8 "$XDG_STATE_HOME/kiv/kiv.log" | tr -d '\r')
tail -n1 <<<"$log" | grep -q 'quit$' || { echo "FAIL: log does not end with quit"; echo "$log"; exit 1; }
echo "PASS"
