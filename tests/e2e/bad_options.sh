#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every option with a value that cannot be used: one line on stderr that
# names it, and exit 2, before anything starts. Conditions of the running
# system keep their own documented results (exit 1 for a folder that cannot
# be listed, no running KIV, nothing to open; the window's 5 with no display).
set -euo pipefail
build=$1
kiv=$(cd "$build" && pwd)/kiv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run
# A run that wrongly gets as far as the window ends at once without a display.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SDL_VIDEODRIVER
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/music/A"
chmod 700 "$XDG_RUNTIME_DIR"
: >"$work/file"
: >"$work/music/A/1.mp3"
echo quit >"$work/quit.txt"
ok=(--headless --script "$work/quit.txt")
missing=$work/missing

failures=0
while IFS='|' read -r want message args; do
  [[ -z $want || $want == \#* ]] && continue
  eval "argv=($args)"
  set +e
  err=$(cd "$work" && timeout 20 "$kiv" "${argv[@]}" 2>&1 >/dev/null </dev/null)
  code=$?
  set -e
  if [[ $code -ne $want ]] || ! grep -qF -- "$message" <<<"$err" || [[ $(wc -l <<<"$err") -ne 1 ]]; then
    echo "FAIL: kiv $args: exit $code (want $want), said: $err"
    failures=$((failures + 1))
  fi
done <<EOF_CASES
# exit | the one line holds | arguments
2|kiv: --size needs a value|--size
2|kiv: --size needs a value|--size ''
2|kiv: --size wants WxH|--size 0x5
2|kiv: --size wants WxH|--size 480
2|kiv: --scale is 1, 2, 3 or 4|--scale 5
2|kiv: --scale is 1, 2, 3 or 4|--scale 22
2|kiv: --dpi is a whole number from 50 to 1200|--dpi 20
2|kiv: --dpi is a whole number from 50 to 1200|--dpi 200x
2|kiv: --dpi needs a value|--dpi
2|kiv: --output is sdl or fbdev|--output gl
2|kiv: --rotate is 0, 90, 180 or 270|--output fbdev --rotate 45
2|kiv: --rotate needs --output fbdev|--rotate 90
2|kiv: --input needs --output fbdev|--input /dev/input/event0
2|kiv: --fb needs a value|--output fbdev --fb ''
2|kiv: --clock wants 'YYYY-MM-DD HH:MM:SS'|${ok[*]} --clock 9:00
2|kiv: --clock wants 'YYYY-MM-DD HH:MM:SS'|${ok[*]} --clock '2026-02-30 10:00:00'
2|kiv: --clock needs --headless|--clock '2026-02-28 10:00:00'
2|kiv: --script needs a value|--headless --script
2|kiv: --script $work: is a folder|--headless --script $work
2|kiv: --script $missing: No such file or directory|--headless --script $missing
2|kiv: --script needs --headless|--script $work/quit.txt
2|kiv: --headless needs --script|--headless
2|kiv: --root $missing: No such file or directory|${ok[*]} --root $missing
2|kiv: --root file: Not a directory|${ok[*]} --root file
2|kiv: --root needs a value|${ok[*]} --root ''
2|kiv: --default-root $missing: No such file or directory|--default-root $missing
2|kiv: --device-root $work/file: Not a directory|${ok[*]} --device-root $work/file
2|kiv: --skin $missing: No such file or directory|--skin $missing
2|kiv: --config-dir needs a value|${ok[*]} --config-dir ''
2|kiv: --state-dir needs a value|${ok[*]} --state-dir ''
2|kiv: --cache-dir needs a value|${ok[*]} --cache-dir ''
2|kiv: --backlight no-such-panel: no such backlight device|${ok[*]} --backlight no-such-panel
2|kiv: --backlight ..: no such backlight device|${ok[*]} --backlight ..
2|kiv: --audio-sink 'nonsense !': no element "nonsense"|${ok[*]} --audio-sink 'nonsense !'
2|kiv: --audio-sink 'fakesink volume=3': no property "volume"|${ok[*]} --audio-sink 'fakesink volume=3'
2|kiv: --command needs a value|--command ''
2|kiv: unknown command 'volume=101'|--command volume=101
2|kiv: --list-songs needs a value|--list-songs ''
2|kiv: unknown option --frobnicate|--frobnicate
2|kiv: unknown option --size=480x640|--size=480x640
2|kiv: an empty argument names no song or folder|''
# run-time conditions with their own results
1|kiv: cannot read folder "$missing"|--list-songs $missing
1|kiv: cannot read folder "$work/file"|--list-folders $work/file
1|kiv: no running KIV took the command|--command play-pause
1|kiv: no running KIV answered|--command state
1|kiv: cannot open $missing.mp3|${ok[*]} $missing.mp3
5|KIV: cannot open the window: no display|--root $work/music
5|KIV: no input devices: $missing: No such file or directory|--output fbdev --fb $missing --input $missing --root $work/music
EOF_CASES
[[ $failures -eq 0 ]] || exit 1

# Good values still start: a relative script, a FIFO as the script, the
# sink and clock that a test run takes.
out=$(cd "$work" && "$kiv" --headless --clock '2028-02-29 23:59:00' --audio-sink 'fakesink sync=true' \
  --root music --script <(printf 'state\nquit\n'))
grep -q '"clockText":"23:59"' <<<"$out" || { echo "FAIL: good values: $out"; exit 1; }
echo PASS
