#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The play/pause button in the real window under Xvfb follows every way of
# pausing and resuming but its own tap: the Enter key, `kiv --command
# play-pause`, and MPRIS Pause and Play from playerctl. Each shows within a
# few frames, not at the next repaint something else causes.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
start_session_bus
make_song "$WORK/music/A/1.mp3" 600

start_window --root "$WORK/music" --audio-sink "fakesink sync=true"
state_holds '"viewMode":1'
window_tap 200 120  # the song
state_holds '"viewMode":2'
state_holds '"Paused":0,'

# The transport's middle, where the button is drawn.
button() { import -window "$WIN" -crop 120x80+180+530 +repage -depth 8 rgb:- | md5sum; }
# Polls until the button's pixels are (or are not) the playing ones.
button_is() {  # playing|paused  what
  local now=
  for _ in $(seq 50); do
    now=$(button)
    [[ $1 == playing && $now == "$playing" ]] && return 0
    [[ $1 == paused && $now != "$playing" ]] && return 0
    sleep 0.1
  done
  echo "FAIL: after $2 the button does not show $1"
  exit 1
}
sleep 1  # the slide and the fades
playing=$(button)

ways=("enter" "kiv --command play-pause")
command -v playerctl >/dev/null && ways+=("playerctl pause and play")
for way in "${ways[@]}"; do
  for want in paused playing; do
    case $way in
      enter) xdotool key --window "$WIN" Return ;;
      kiv*) timeout 10 "$kiv" --command play-pause >/dev/null ;;
      playerctl*) timeout 10 playerctl -p kiv "$([[ $want == paused ]] && echo pause || echo play)" ;;
    esac
    state_holds "\"Paused\":$([[ $want == paused ]] && echo 1 || echo 0),"
    button_is "$want" "$way"
  done
  echo "$way: the button follows"
done
kill -TERM "$KIV_PID"
wait "$KIV_PID" || true
KIV_PID=
echo PASS
