#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/window_footprint.sh BUILD: the window at 480x640 under Xvfb playing
# a song, side by side: KIV's way (SDL's software renderer, MP3 decoded by
# mpg123), with SDL's OpenGL renderer (SDL_RENDER_DRIVER=opengl), and the
# old way (OpenGL, and libav's MP3 decoder kept by a GST_PLUGIN_FEATURE_RANK
# of the user's own): the time from the start to a visible window, the threads and the
# GL libraries mapped 3 s into the song, and the peak resident memory. A
# first run makes the GStreamer registry, so both figures are warm starts.
# Goals: under 50 MB, under 20 threads, first showing under 100 ms.
set -euo pipefail
build=$1
source "$(dirname "$0")/../tests/e2e/lib/window_test.sh"
setup_window_test 480x640x24
make_song "$WORK/music/A/1.mp3"

measure() {
  local label=$1 start shown win threads gl peak rss
  shift
  start=$(date +%s%N)
  env "$@" "$build/kiv" --root "$WORK/music" --cache-dir "$WORK/cache" \
    --audio-sink "fakesink sync=true" >"$WORK/kiv.out" 2>&1 &
  KIV_PID=$!
  until win=$(xdotool search --onlyvisible --name '^KIV$' 2>/dev/null | head -n1) && [[ -n $win ]]; do
    sleep 0.002
  done
  shown=$((($(date +%s%N) - start) / 1000000))
  sleep 0.5
  xdotool mousemove --window "$win" 200 120 mousedown 1 sleep 0.1 mouseup 1  # the song
  sleep 3
  threads=$(ls "/proc/$KIV_PID/task" | wc -l)
  gl=$({ grep -oE 'lib(GL|GLX|EGL|LLVM)[-._a-zA-Z0-9]*' "/proc/$KIV_PID/maps" || true; } | sort -u | tr '\n' ' ')
  peak=$(awk '/^VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$KIV_PID/status")
  rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$KIV_PID/status")
  kill -TERM "$KIV_PID"
  wait "$KIV_PID" || true
  KIV_PID=
  printf '%-9s first showing %4d ms, %2d threads, peak %6s MB (%6s MB now), GL: %s\n' "$label" \
    "$shown" "$threads" "$peak" "$rss" "${gl:-none}"
}

measure warm-up >/dev/null
for run in 1 2 3; do
  measure now
  measure opengl SDL_RENDER_DRIVER=opengl
  measure old SDL_RENDER_DRIVER=opengl GST_PLUGIN_FEATURE_RANK=avdec_mp3:marginal
done
