#!/bin/bash
# The SDL window, its RGB565 texture and real X input, on a private Xvfb.
# Arguments: the build folder and the source folder.
set -u
build=$1

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed"
  exit 0
fi

number=99
while [ -e /tmp/.X$number-lock ] || [ -e /tmp/.X11-unix/X$number ]; do
  number=$((number + 1))
done
Xvfb :$number -screen 0 480x640x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -e /tmp/.X11-unix/X$number ] && break
  kill -0 $xvfb 2>/dev/null || { echo "Xvfb :$number did not start"; exit 1; }
  sleep 0.05
done

KIV_X11_DISPLAY=:$number "$build/tests/kiv_tests" --gtest_filter='SdlOnX11.*' --gtest_brief=0
