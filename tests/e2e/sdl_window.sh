#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The SDL window, its RGB565 texture and real X input, on a private Xvfb.
# Arguments: the build folder and the source folder.
set -u
build=$1

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed"
  exit 0
fi

source "$(dirname "$0")/lib/window_test.sh"
start_xvfb 480x640x24 || exit 1
trap window_test_cleanup EXIT

KIV_X11_DISPLAY=$DISPLAY "$build/tests/kiv_tests" --gtest_filter='SdlOnX11.*' --gtest_brief=0
