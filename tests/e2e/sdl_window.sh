#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The SDL window, its RGB565 texture and real X input, on a private Xvfb.
# Arguments: the build folder and the source folder.
set -u
build=$1

source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24

KIV_X11_DISPLAY=$DISPLAY "$build/tests/kiv_tests" --gtest_filter='SdlOnX11.*' --gtest_brief=0
