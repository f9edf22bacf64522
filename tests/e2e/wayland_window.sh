#!/usr/bin/env bash
# The window under a Wayland compositor whose output has no physical size:
# KIV lays out upright at the window's own scale, and a tap lands on the row
# under the finger.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/wayland_test.sh"

for n in 1 2 3 4 5; do make_song "$WORK/music/A/0$n.mp3" 5; done
start_kiv --root "$WORK/music"
# The fourth row of the song list at the window's scale 2.
tap 200 290
state_holds '"current":"[^"]*/04\.mp3","Status":0'
echo "a tap on the fourth row plays the fourth song"
echo PASS
