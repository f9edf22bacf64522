#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With no window manager the end key cannot minimise the window. KIV still
# goes to the background (the screen black, the timers stopped), and the next
# key, click or second start brings it back, without that click acting on the
# screen. The top-right corner does nothing there: a stray tap must not blank
# a kiosk.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24

mkdir -p "$WORK/music/Album" "$XDG_CONFIG_HOME/kiv"
for n in 1 2 3; do : >"$WORK/music/Album/0$n Song.mp3"; done
# The detailed log shows the focus steps and the timers.
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n"DebugOn"=dword:00000001\n' \
  >"$XDG_CONFIG_HOME/kiv/settings.reg"

# The colour of one screen pixel as "r,g,b".
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }
# Waits until the screen shows the song list (light rows under a dark title
# band), the folder browser (light rows and band) or is black, as $1 says.
wait_screen() {
  local want=$1 row band
  for _ in $(seq 150); do
    import -window root "$WORK/shot.png"
    row=$(pixel "$WORK/shot.png" 240 300) band=$(pixel "$WORK/shot.png" 6 70)
    IFS=, read -r r g b <<<"$row"
    IFS=, read -r br _ _ <<<"$band"
    case $want in
      list) (( r > 200 && g > 200 && b > 200 && br < 100 )) && return 0 ;;
      folders) (( r > 200 && g > 200 && b > 200 && br > 200 )) && return 0 ;;
      black) (( r < 30 && g < 30 && b < 30 )) && return 0 ;;
    esac
    sleep 0.1
  done
  echo "screen: row $row, title band $band"
  return 1
}
log_count() { iconv -f UTF-16LE -t UTF-8 "$XDG_STATE_HOME/kiv/kiv.log" | tr -d '\r' | grep -c "$1\$" || true; }
expect_log() {
  for _ in $(seq 100); do (( $(log_count "$1") >= $2 )) && return 0; sleep 0.1; done
  echo "FAIL: the log has $(log_count "$1") lines '$1', not $2"
  iconv -f UTF-16LE -t UTF-8 "$XDG_STATE_HOME/kiv/kiv.log" | tail -n 30
  exit 1
}

start_window --fullscreen --root "$WORK/music"
wait_screen list || { echo "FAIL: no song list"; exit 1; }
echo "song list shown"

xdotool key F4
wait_screen black || { echo "FAIL: the end key did not go to the background"; exit 1; }
expect_log KillAllTimer 1
# Back, the bottom-left button: were the click taken as a tap, the folder
# browser would come.
xdotool mousemove 90 580 click 1
wait_screen list || { echo "FAIL: a click did not bring KIV back"; exit 1; }
expect_log SetAllTimer 3
echo "the end key went to the background, a click brought it back"

xdotool mousemove 475 4 click 1
# The X server hands on its clicks in order: once Back has taken KIV to the
# folder browser, the corner's click was handled too.
xdotool mousemove 90 580 click 1
source "$(dirname "$0")/lib/kiv_state.sh"
state_holds '"viewMode":0'
(( $(log_count KillAllTimer) == 1 )) || { echo "FAIL: the top-right corner went to the background"; exit 1; }
echo "the corner did nothing without a window manager"

xdotool key F4
wait_screen black || { echo "FAIL: the end key did not go to the background again"; exit 1; }
expect_log KillAllTimer 2
timeout 30 "$kiv" || { echo "FAIL: the second start did not end with 0"; exit 1; }
wait_screen folders || { echo "FAIL: a second start did not bring KIV back"; exit 1; }
echo "a second start brought it back"

xdotool key Escape
wait_screen black || { echo "FAIL: Escape did not go to the background"; exit 1; }
expect_log KillAllTimer 3
xdotool key Down
wait_screen folders || { echo "FAIL: a key did not bring KIV back"; exit 1; }
expect_log SetAllTimer 5
echo "a key brought it back"

kill -TERM "$KIV_PID"
wait "$KIV_PID" || { echo "FAIL: KIV ended with $?"; exit 1; }
KIV_PID=
grep -q '"MusicVolume"=dword:00000050' "$XDG_CONFIG_HOME/kiv/settings.reg" ||
  { echo "FAIL: the key that brought KIV back acted"; exit 1; }
echo PASS
