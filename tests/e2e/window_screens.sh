#!/usr/bin/env bash
# The list screens in the real window under Xvfb: the song list of the root
# is drawn, a click on Back (through X, SDL and the window procedure) slides
# to the folder browser.
set -euo pipefail
build=$1 source=$2
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 0; }

work=$(mktemp -d)
source "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 480x640x24 || exit 1
kiv_pid=
cleanup() {
  if [[ -n $kiv_pid ]]; then kill "$kiv_pid" 2>/dev/null || true; fi
  kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export XDG_RUNTIME_DIR=$work/run XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/music/Album One" "$work/music/Album Two"
for n in 1 2 3; do : >"$work/music/Album One/0$n Song.mp3"; : >"$work/music/Album Two/0$n Tune.mp3"; done

# The colour of one screen pixel as "r,g,b".
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }
shot() { import -window root "$work/$1.png"; }

"$build/kiv" --root "$work/music" >"$work/kiv.out" 2>&1 &
kiv_pid=$!
# Generous: a loaded machine running tests side by side starts slowly.
for _ in $(seq 300); do
  xdotool search --onlyvisible --name '^KIV$' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1  # the fade-in and the first frame ticks
shot list
# Song rows are light; the screen is not the black of an empty window.
row=$(pixel "$work/list.png" 240 300)
IFS=, read -r r g b <<<"$row"
(( r > 200 && g > 200 && b > 200 )) || { echo "FAIL: no light song list at (240,300): $row"; cat "$work/kiv.out"; exit 1; }
echo "song list drawn"

# Back is the left bottom button: units (14..82, 276..) at scale 2.
xdotool mousemove 90 580 click 1
sleep 1.5
shot folders
# The song list's title band is dark; the folder browser's header row is light.
before=$(pixel "$work/list.png" 6 70) after=$(pixel "$work/folders.png" 6 70)
IFS=, read -r r1 _ _ <<<"$before"
IFS=, read -r r2 _ _ <<<"$after"
(( r1 < 100 && r2 > 200 )) || { echo "FAIL: Back did not reach the folder browser ($before -> $after)"; exit 1; }
kill -TERM "$kiv_pid"
wait "$kiv_pid" || { echo "FAIL: KIV ended with $?"; exit 1; }
kiv_pid=
echo "Back reached the folder browser"
echo PASS
