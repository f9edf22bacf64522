#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A flood of one kind of call from a few clients at once, over MPRIS or the
# control socket, for SECONDS (5 unless told); then SIGTERM. Prints per kind
# how long the close took (from the signal to the process gone), the longest
# wait between two frames during the flood, and how the calls were answered.
# The real window under Xvfb, real GStreamer into a fakesink, a private
# session bus.
#
# Usage: bench/remote_flood_close.sh BUILD [SECONDS]
set -euo pipefail
build=$1
seconds=${2:-5}
lib=$(cd "$(dirname "$0")/../tests/e2e/lib" && pwd)
source "$lib/window_test.sh"
setup_window_test 480x640x24
kiv=$(cd "$build" && pwd)/kiv
start_session_bus
for i in 1 2 3 4 5 6; do make_song "$WORK/music/A/$i.mp3" 20; done
CLIENTS=4
floods=()
trap 'kill "${floods[@]}" 2>/dev/null || true; window_test_cleanup' EXIT

# The longest frame gap since the state was last read.
frame_gap() { timeout 10 "$kiv" --command state | grep -o '"longestFrameGapMs":[0-9]*' | cut -d: -f2; }

flood_mpris() {  # kind
  for c in $(seq "$CLIENTS"); do
    /usr/bin/python3 "$lib/mpris_flood.py" 32 "$1" >"$WORK/flood.$c" 2>&1 &
    floods+=($!)
  done
}

flood_socket() {  # command
  for c in $(seq "$CLIENTS"); do
    /usr/bin/python3 - "$XDG_RUNTIME_DIR/kiv/control" "$1" >"$WORK/flood.$c" 2>&1 <<'PY' &
import json, socket, sys, time
path, command = sys.argv[1], sys.argv[2].encode()
answers, last = {}, time.monotonic()
while True:
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET) as s:
            s.settimeout(10)
            s.connect(path)
            s.send(command)
            answer = s.recv(64).decode() or "closed"
    except OSError as e:
        answer = type(e).__name__
        time.sleep(0.02)
    answers[answer] = answers.get(answer, 0) + 1
    if time.monotonic() - last > 1:
        print(json.dumps(answers), flush=True)
        last = time.monotonic()
PY
    floods+=($!)
  done
}

run() {  # way kind
  "$kiv" --root "$WORK/music" --audio-sink "fakesink sync=true" "$WORK/music/A/1.mp3" >"$WORK/kiv.out" 2>&1 &
  KIV_PID=$!
  wait_for_window || { echo "no KIV window"; cat "$WORK/kiv.out"; exit 1; }
  timeout 10 gdbus wait --session org.mpris.MediaPlayer2.kiv
  state_holds '"SongLoaded":1'
  frame_gap >/dev/null
  floods=()
  "flood_$1" "$2"
  local gap=0 g end=$((SECONDS + seconds))
  while (( SECONDS < end )); do
    sleep 0.5
    g=$(frame_gap) || g=
    [[ -n $g ]] && (( g > gap )) && gap=$g
  done
  local t0 t1
  t0=$(date +%s%N)
  kill -TERM "$KIV_PID"
  while kill -0 "$KIV_PID" 2>/dev/null; do sleep 0.01; done
  t1=$(date +%s%N)
  local code=0
  wait "$KIV_PID" || code=$?
  KIV_PID=
  kill "${floods[@]}" 2>/dev/null || true
  wait "${floods[@]}" 2>/dev/null || true
  printf '%-7s %-12s close %5d ms  exit %3d  longest frame gap %4d ms  answers %s\n' "$1" "$2" \
    $(((t1 - t0) / 1000000)) "$code" "$gap" "$(tail -qn1 "$WORK"/flood.* | tr '\n' ' ')"
}

for kind in next previous playpause seek setposition volume \
  volume,playpause,next,seek,previous,setposition,metadata; do
  run mpris "$kind"
done
for command in next previous play-pause volume=40; do
  run socket "$command"
done
