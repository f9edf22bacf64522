#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The status bar of a machine without phone hardware, its services as mocks
# on a private bus: NetworkManager with Wi-Fi switched on but no Wi-Fi
# device, UPower whose display device has no battery, no ModemManager. The
# operator slot stays empty, no Wi-Fi icon shows and the battery slot shows
# mains; a Wi-Fi device and a modem without a network, once they come, show
# as on a phone. Without a system bus the same holds.
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/lib/phone_services.sh"

mock --template networkmanager -p '{"WwanEnabled": true, "WirelessEnabled": true}'
mock --template upower -p '{"OnBattery": false}'
mock --template logind
call org.freedesktop.UPower /org/freedesktop/UPower org.freedesktop.UPower.GetDisplayDevice >/dev/null

start_playing ''
state_holds '"operatorText":"",'
state_holds '"wifiOn":0'
state_holds '"batteryPercent":255'
state_holds '"onMains":1'
echo "no modem, no Wi-Fi device, no battery: an empty operator slot, no Wi-Fi, mains"

call org.freedesktop.NetworkManager /org/freedesktop org.freedesktop.DBus.Mock.AddWiFiDevice \
  wifi0 wlan0 100 >/dev/null
state_holds '"wifiOn":1'
mock --template "$mocks/mm_template.py" -p '{"OperatorName": ""}'
state_holds '"operatorText":"No Service"'
echo "a Wi-Fi device shows, and a modem without a network says No Service"
stop_kiv

# No system bus at all: no modem and no battery can be known.
DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-bus" start_playing ''
state_holds '"operatorText":"",'
state_holds '"batteryPercent":255'
state_holds '"onMains":1'
echo "without a system bus: an empty operator slot and mains"
stop_kiv
echo PASS
