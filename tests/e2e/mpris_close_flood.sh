#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# KIV closes cleanly while a client floods its MPRIS service with a mix of
# calls: again and again, by SIGTERM, by the Quit method and by the quit key
# (the Quit button's path), each close under the flood from start to end. A
# crash shows as an end by a signal; a close that waits on queued calls as
# one that never ends.
set -euo pipefail
build=$1
/usr/bin/python3 -c 'import gi; gi.require_version("Gio", "2.0")' 2>/dev/null ||
  { echo "SKIP: python3-gi is not installed"; exit 0; }
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
start_session_bus
make_song "$WORK/music/A/1.mp3" 20
make_song "$WORK/music/A/2.mp3" 20

/usr/bin/python3 "$(dirname "$0")/lib/mpris_flood.py" >"$WORK/flood.out" 2>&1 &
flood=$!
trap 'kill $flood 2>/dev/null || true; window_test_cleanup' EXIT

mpris() {  # interface.method [arguments]
  timeout 10 gdbus call --session --dest org.mpris.MediaPlayer2.kiv --object-path /org/mpris/MediaPlayer2 \
    --method "org.mpris.MediaPlayer2.$1" "${@:2}" >/dev/null
}
closes=(term quit key)
for run in $(seq 12); do
  # A song plays, so that the flood's calls have work to do.
  start_window --root "$WORK/music" --audio-sink "fakesink sync=true" "$WORK/music/A/1.mp3"
  timeout 10 gdbus wait --session org.mpris.MediaPlayer2.kiv
  state_holds '"SongLoaded":1'
  how=${closes[run % 3]}
  case $how in
    term) kill -TERM "$KIV_PID" ;;
    quit) mpris Quit || true ;;
    key) xdotool key --window "$WIN" F3 ;;
  esac
  code=0
  for _ in $(seq 600); do kill -0 "$KIV_PID" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$KIV_PID" 2>/dev/null && { echo "FAIL: close $run ($how) did not end KIV"; exit 1; }
  wait "$KIV_PID" || code=$?
  KIV_PID=
  if (( code != 0 )); then
    echo "FAIL: close $run ($how) ended KIV with $code"
    tail -n 20 "$WORK/kiv.out"
    exit 1
  fi
done
kill -0 "$flood" || { echo "FAIL: the flood client ended"; cat "$WORK/flood.out"; exit 1; }
tail -n 1 "$WORK/flood.out"
grep -q '"ok"' "$WORK/flood.out" || { echo "FAIL: no flooded call was answered"; cat "$WORK/flood.out"; exit 1; }
# What the queue has no room for is refused, not queued without end.
grep -q 'LimitsExceeded' "$WORK/flood.out" || { echo "FAIL: no call was refused"; cat "$WORK/flood.out"; exit 1; }
echo PASS
