# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that drive the real window under a Wayland compositor:
# sway on its headless backend with one 480x640 output, run as an
# unprivileged user (the script starts itself again as nobody when run as
# root: the compositor will not run as root), with a private home and
# runtime folder, and a virtual pointer and keyboard (its seat has no
# other). Skips
# (exit 0) with a message where the compositor cannot start. Expects build
# set; sets WORK, kiv, SWAY_PID, WAYLAND_DISPLAY and KIV_PID (for KIV when
# started), and stops them all at exit.

if [[ $(id -u) -eq 0 ]]; then
  command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 ||
    { echo "SKIP: no setpriv or no user nobody to run the compositor as"; exit 0; }
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups bash "$0" "$@"
fi
command -v sway >/dev/null || { echo "SKIP: sway is not installed"; exit 0; }
command -v swaymsg >/dev/null || { echo "SKIP: swaymsg is not installed"; exit 0; }
[[ -x $build/kiv ]] || { echo "FAIL: no $build/kiv readable by $(id -un)"; exit 1; }

# make_song comes from the X11 window tests' helpers.
source "$(dirname "${BASH_SOURCE[0]}")/window_test.sh"
WORK=$(mktemp -d)
kiv=$build/kiv
KIV_PID= SWAY_PID= POINTER_PID=
wayland_test_cleanup() {
  if [[ -n $POINTER_PID ]]; then kill "$POINTER_PID" 2>/dev/null || true; fi
  if [[ -n $KIV_PID ]]; then
    kill "$KIV_PID" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$KIV_PID" 2>/dev/null || break; sleep 0.1; done
  fi
  if [[ -n $SWAY_PID ]]; then kill "$SWAY_PID" 2>/dev/null || true; wait "$SWAY_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap wayland_test_cleanup EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_STATE_HOME=$WORK/state
export XDG_RUNTIME_DIR=$WORK/run XDG_CACHE_HOME=$WORK/cache
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/kiv"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK DBUS_SESSION_BUS_ADDRESS
export SDL_VIDEODRIVER=wayland

printf 'output HEADLESS-1 resolution 480x640\ndefault_border none\n' >"$WORK/sway.config"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
SWAY_PID=$!
for _ in $(seq 100); do
  socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-*' -type s -print -quit)
  ipc=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*' -type s -print -quit)
  [[ -n $socket && -n $ipc ]] && break
  kill -0 "$SWAY_PID" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $socket || -z $ipc ]]; then
  echo "SKIP: sway did not start on its headless backend:"
  tail -n 5 "$WORK/sway.log"
  exit 0
fi
export WAYLAND_DISPLAY=${socket##*/} SWAYSOCK=$ipc

coproc POINTER { exec python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_input.py" 480 640 2>&1; }
POINTER_PID=$POINTER_PID
# One input step (move X Y, press, release; plug, unplug the keyboard), back
# once the compositor has it.
input() {
  local reply=
  echo "$*" >&"${POINTER[1]}"
  read -r -t 10 reply <&"${POINTER[0]}" || true
  [[ $reply == ok ]] || { echo "FAIL: the virtual input did not take '$*': $reply"; exit 1; }
}
# A tap of about 100 ms at (X, Y).
tap() {
  input move "$1" "$2"
  input press
  sleep 0.1
  input release
}

source "$(dirname "${BASH_SOURCE[0]}")/kiv_state.sh"

# KIV with these options, its window mapped and the song list shown.
start_kiv() {
  "$kiv" --audio-sink "fakesink sync=true" "$@" >"$WORK/kiv.out" 2>&1 &
  KIV_PID=$!
  for _ in $(seq 150); do
    swaymsg -t get_tree 2>/dev/null | grep -q '"app_id": "kiv"' && break
    sleep 0.1
  done
  swaymsg -t get_tree | grep -q '"app_id": "kiv"' || { echo "FAIL: no KIV window"; cat "$WORK/kiv.out"; exit 1; }
  state_holds '"viewMode":1'
}
