#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/window_rest_cpu.sh BUILD [OLD_KIV]: the window at 480x640 under Xvfb,
# open on a song list and left alone, and the processor time it takes:
# while the credit line drifts (from 1 s to 21 s after it shows) and once it
# has left (from 25 s to 35 s), with SDL's software renderer and with its
# OpenGL renderer (software OpenGL here). OLD_KIV, another build's kiv left in
# its own build folder, runs beside it in the same run.
set -euo pipefail
build=$1
old=${2:-}
source "$(dirname "$0")/../tests/e2e/lib/window_test.sh"
setup_window_test 480x640x24
for n in 1 2 3 4 5 6; do make_song "$WORK/music/A/$n.mp3"; done

# The process's user and system time so far, in milliseconds.
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{print int(($14 + $15) * 1000 / hz)}' "/proc/$1/stat"; }

measure() {
  local label=$1 program=$2 a b c d
  shift 2
  rm -rf "$WORK/config" "$WORK/cache"
  env "$@" "$program" --root "$WORK/music/A" --cache-dir "$WORK/cache" >"$WORK/kiv.out" 2>&1 &
  KIV_PID=$!
  wait_for_window || { echo "no window for $label"; exit 1; }
  sleep 1
  a=$(cpu_ms "$KIV_PID")
  sleep 20
  b=$(cpu_ms "$KIV_PID")
  sleep 4
  c=$(cpu_ms "$KIV_PID")
  sleep 10
  d=$(cpu_ms "$KIV_PID")
  kill -TERM "$KIV_PID"
  wait "$KIV_PID" || true
  KIV_PID=
  awk -v l="$label" -v drift=$((b - a)) -v rest=$((d - c)) 'BEGIN {
    printf "%-14s drifting: %5d ms in 20 s (%4.1f %% of a core); at rest: %4d ms in 10 s (%4.1f %%)\n",
      l, drift, drift / 200, rest, rest / 100 }'
}

measure warm-up "$build/kiv" >/dev/null
measure now "$build/kiv"
measure now-opengl "$build/kiv" SDL_RENDER_DRIVER=opengl
if [[ -n $old ]]; then
  measure old "$old"
  measure old-opengl "$old" SDL_RENDER_DRIVER=opengl
fi
