#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window under a Wayland compositor whose output has no physical size:
# KIV lays out upright at the window's own scale, and a tap lands on the row
# under the finger. Only a real hide (to the scratchpad) sends it to the
# background: a virtual keyboard that goes takes the keyboard's focus with
# it but leaves the window in front, and a resize then redraws it at the
# new size. When the compositor goes away under the playing window,
# KIV says so, saves what a quit saves and exits 5, as on X11, so that a
# service manager starts it again.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/wayland_test.sh"

for n in 1 2 3 4 5; do make_song "$WORK/music/A/0$n.mp3" 5; done
start_kiv --root "$WORK/music"
# The fourth row of the song list at the window's scale 2.
tap 200 290
state_holds '"current":"[^"]*/04\.mp3","Status":0'
echo "a tap on the fourth row plays the fourth song"
# The frames go to the compositor in shared memory: no GL renderer, and so
# none of software GL's threads.
threads=$(ls "/proc/$KIV_PID/task" | wc -l)
(( threads < 20 )) || { echo "FAIL: $threads threads while playing"; exit 1; }

# How bright a part of the compositor's picture is on average, 0 to 1000.
brightness() { grim -g "$1" - | convert png:- -colorspace gray -format '%[fx:int(1000*mean)]' info:; }
# 480x640 in 400x600 keeps its shape: 400x533 between black bands (a
# picture left as it was shows its top bar there, a background one is black).
fitted() { (( $(brightness "0,0 400x30") < 5 && $(brightness "0,100 400x400") > 50 )); }
if command -v grim >/dev/null; then
  # Hidden while a keyboard's focus is on it: the clock's timer stops; shown
  # again, the keyboard's focus brings it back.
  input plug
  swaymsg '[app_id="kiv"] move scratchpad' >/dev/null
  state_holds '"timers":\[(103[45],?)*\]'
  swaymsg '[app_id="kiv"] scratchpad show, floating disable' >/dev/null
  state_holds '"timers":\[[0-9,]*1031'
  echo "a real hide sent it to the background, and it came back"

  # The virtual keyboard goes, taking the keyboard's focus with it.
  input unplug
  swaymsg output HEADLESS-1 resolution 400x600 >/dev/null
  for _ in $(seq 150); do fitted && break; sleep 0.1; done
  fitted || { echo "FAIL: after a virtual keyboard the resized window is not redrawn: top band" \
    "$(brightness "0,0 400x30"), middle $(brightness "0,100 400x400")"; exit 1; }
  state_holds '"timers":\[[0-9,]*1031'
  echo "a virtual keyboard left the window in front, and a resize redrew it"
else
  echo "SKIP: the focus and resize steps need grim"
fi

{ kill -KILL "$SWAY_PID"; wait "$SWAY_PID"; } 2>/dev/null || true
SWAY_PID=
for _ in $(seq 100); do kill -0 "$KIV_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$KIV_PID" 2>/dev/null; then echo "FAIL: KIV runs on 10 s after the compositor went"; exit 1; fi
code=0
wait "$KIV_PID" || code=$?
KIV_PID=
out=$(cat "$WORK/kiv.out")
[[ $code -eq 5 ]] || { echo "FAIL: exit status $code, not 5"; echo "$out"; exit 1; }
[[ $(grep -c 'went away' <<<"$out") -eq 1 ]] && grep -qF "kiv: the display $WAYLAND_DISPLAY went away" <<<"$out" ||
  { echo "FAIL: not one line on the display: $out"; exit 1; }
grep -qF "\"LastMusic\"=\"$WORK/music/A/04.mp3\"" "$XDG_CONFIG_HOME/kiv/settings.reg" ||
  { echo "FAIL: the song is not kept"; cat "$XDG_CONFIG_HOME/kiv/settings.reg"; exit 1; }
echo "the lost compositor ended KIV with 5 and one line, the song kept"
echo PASS
