#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window with NetworkManager, BlueZ, UPower and logind as mocks on a
# private bus: Wi-Fi, data, the mobile radio, Bluetooth and its audio show in
# the state line and follow their changes; the backlight (a folder standing
# in for the sysfs device) goes dark OffLCD seconds after the last key while
# playing on battery, never while paused or on mains with ACOffLCD 0.
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/lib/phone_services.sh"

mock --template networkmanager -p '{"WwanEnabled": true, "WirelessEnabled": true}'
mock --template bluez5
mock --template upower -p '{"OnBattery": false}'
mock --template logind
upower SetupDisplayDevice 2 1 80.0 40.0 50.0 1.0 0 3600 true battery 1 >/dev/null
call org.bluez / org.bluez.Mock.AddAdapter hci0 kiv >/dev/null
nm() { call org.freedesktop.NetworkManager /org/freedesktop "org.freedesktop.DBus.Mock.$@" >/dev/null; }
nm AddWiFiDevice wifi0 wlan0 100
set_property() { call "$1" "$2" org.freedesktop.DBus.Properties.Set "$3" "$4" "$5" >/dev/null; }
manager=(/org/freedesktop/NetworkManager org.freedesktop.NetworkManager)
transport=/org/bluez/hci0/dev_00_11_22_33_44_55/fd0
panel=$work/panel0
mkdir -p "$panel"
echo 120 >"$panel/brightness"
echo 255 >"$panel/max_brightness"
echo 0 >"$panel/bl_power"

start_playing '"OffLCD"=hex(4):03\n"ACOffLCD"=hex(4):00\n' --backlight "$panel"
state_holds '"wifiOn":1'
state_holds '"dataOn":1'
state_holds '"bluetoothOn":1'
state_holds '"bluetoothAudio":0'
state_holds '"operatorText":"",'
echo "Wi-Fi, data and Bluetooth on, no modem (no operator): seen"

call org.bluez / org.freedesktop.DBus.Mock.AddObject "'$transport'" org.bluez.MediaTransport1 \
  "{'State': <'idle'>}" '@a(ssss) []' >/dev/null
call org.bluez / org.freedesktop.DBus.Mock.EmitSignal org.freedesktop.DBus.ObjectManager InterfacesAdded \
  'oa{sa{sv}}' "[<objectpath '$transport'>, <{'org.bluez.MediaTransport1': {'State': <'idle'>}}>]" >/dev/null
set_property org.bluez "$transport" org.bluez.MediaTransport1 State "<'active'>"
state_holds '"bluetoothAudio":1'
nm SetProperty "${manager[@]}" WirelessEnabled '<false>'
state_holds '"wifiOn":0'
nm SetGlobalConnectionState 20
state_holds '"dataOn":0'
nm SetProperty "${manager[@]}" WwanEnabled '<false>'
state_holds '"operatorText":"Flight Mode"'
set_property org.bluez /org/bluez/hci0 org.bluez.Adapter1 Powered '<false>'
state_holds '"bluetoothOn":0'
set_property org.bluez "$transport" org.bluez.MediaTransport1 State "<'idle'>"
state_holds '"bluetoothAudio":0'
echo "each change shows: audio, Wi-Fi, data, the mobile radio, Bluetooth"

bl_power() { cat "$panel/bl_power"; }
lit() {
  grep -q '"backlightOn":1' <<<"$(state)" && [[ $(bl_power) == 0 ]] ||
    { echo "FAIL: $1: the backlight is off (bl_power $(bl_power)): $(state)"; exit 1; }
}
# Return restarts the backlight count and toggles the pause.
press_return() { xdotool key Return; }

state_holds '"onMains":1'
timer_set 1037 && { echo "FAIL: ACOffLCD 0 set the mains check"; exit 1; }
timer_gone 1036
lit "on mains with ACOffLCD 0"
echo "on mains with ACOffLCD 0 the backlight stays on"

set_property org.freedesktop.UPower /org/freedesktop/UPower org.freedesktop.UPower OnBattery '<true>'
state_holds '"onMains":0'
press_return
state_holds '"Paused":1'
timer_set 1036 || { echo "FAIL: the key did not restart the battery check"; exit 1; }
timer_gone 1036
lit "paused on battery"
echo "paused on battery the backlight stays on"

pressed=$(now_ms)
press_return
state_holds '"Paused":0'
state_holds '"backlightOn":0'
waited=$(( $(now_ms) - pressed ))
[[ $(bl_power) == 4 ]] || { echo "FAIL: bl_power is $(bl_power), not 4"; exit 1; }
(( waited >= 2800 )) || { echo "FAIL: dark ${waited} ms after the key, not 3 s"; exit 1; }
echo "playing on battery the backlight went off ${waited} ms after the last key"
stop_kiv
echo PASS
