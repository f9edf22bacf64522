#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window swiped into the album flow, without an orientation sensor
# and with iio-sensor-proxy's mock on a private bus. Without one nothing
# could turn the device back: the swipe opens the flow upright and a swipe
# leads out again. With a sensor the swipe turns the picture.
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/lib/phone_services.sh"

# A fast swipe up the left third of the now-playing screen (units 240x320
# on the 480x640 window), inside the margins at top and bottom.
swipe_up_left() {
  xdotool mousemove --window "$WIN" 40 500 mousedown 1 \
    mousemove --window "$WIN" 40 400 mousemove --window "$WIN" 40 300 \
    mousemove --window "$WIN" 40 200 mousemove --window "$WIN" 40 130 mouseup 1
}

start_playing ''
state_holds '"gsensorPresent":0'
swipe_up_left
state_holds '"viewMode":3'
state_holds '"drawRotation":0,'
swipe_up_left
state_holds '"viewMode":2'
echo "without a sensor the swipe opened the flow upright and a swipe left it"
stop_kiv

mock --template iio-sensors-proxy -p '{"has_accelerometer": true, "accelerometer_orientation": "normal"}'
call net.hadess.SensorProxy /net/hadess/SensorProxy org.freedesktop.DBus.Properties.Get \
  net.hadess.SensorProxy HasAccelerometer >/dev/null
start_playing ''
state_holds '"gsensorPresent":1'
swipe_up_left
state_holds '"viewMode":3'
state_holds '"drawRotation":4,'
echo "with a sensor the swipe turned the picture"
stop_kiv
echo PASS
