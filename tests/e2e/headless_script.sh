#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The headless program follows a script: virtual time, state lines, errors
# with their line number, and an orderly end.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kiv=$(cd "$build" && pwd)/kiv

out=$("$kiv" --headless --state-dir "$work" --root "$work" --script - <<'EOF_SCRIPT'
key up            # volume 80 -> 86
state
key f3 down       # talk key: quit through the one-shot timer
wait 0
state
EOF_SCRIPT
)
first=$(sed -n 1p <<<"$out")
grep -q '"viewMode":1,"timers":\[1029,1031,1035,1036\]' <<<"$first" || { echo "FAIL: $first"; exit 1; }
grep -q '"MusicVolume":86' <<<"$first" || { echo "FAIL: $first"; exit 1; }
[[ $(wc -l <<<"$out") -eq 1 ]] || { echo "FAIL: the script went on after the quit: $out"; exit 1; }
iconv -f UTF-16LE -t UTF-8 "$work/kiv.log" | tr -d '\r' | tail -n1 | grep -q 'quit$' || { echo "FAIL: log"; exit 1; }

set +e
err=$(printf 'state\nfly 1 2\n' | "$kiv" --headless --state-dir "$work" --root "$work" --script - 2>&1 >/dev/null)
rc=$?
set -e
[[ $rc -eq 2 ]] || { echo "FAIL: exit $rc for a bad line"; exit 1; }
grep -q 'script line 2: unknown command fly' <<<"$err" || { echo "FAIL: $err"; exit 1; }

# Arguments that would overflow the pointer's fields or run the virtual clock
# for weeks are refused with their line; a second creation is ignored.
while IFS='|' read -r line want; do
  set +e
  err=$(printf 'state\n%s\n' "$line" | timeout 20 "$kiv" --headless --state-dir "$work" --root "$work" --script - 2>&1 >/dev/null)
  rc=$?
  set -e
  [[ $rc -eq 2 ]] || { echo "FAIL: exit $rc for '$line'"; exit 1; }
  grep -qF "script line 2: $want" <<<"$err" || { echo "FAIL: '$line' said: $err"; exit 1; }
done <<'EOF_CASES'
wait 4294967295|MS must be 0..86400000
drag 0 0 100 100 100000000000|MS must be 0..86400000
drag 0 0 100 100 100 100000000000|STEPS must be 1..10000
drag 0 0 99999 5 100|a coordinate must be -32768..32767
press 0 -40000|a coordinate must be -32768..32767
tap 5 5 -1|MS must be 0..86400000
command 4294967296|ID must be 0..4294967295
call 0 offering|ID must be 1..4294967295
call 1 ringing|call wants ID offering|dialing|connected|disconnected
battery 256 0|PERCENT must be 0..255
battery 50 -1|AC must be 0..255
resize 0 600|W must be 1..32767
resize 480|resize wants W H
EOF_CASES
out=$(printf 'message 1\nmessage 1\nstate\n' | timeout 20 "$kiv" --headless --state-dir "$work" --root "$work" --script -)
grep -q '"firstShowPending":0' <<<"$out" || { echo "FAIL: a second creation: $out"; exit 1; }
out=$(printf 'wait 700\nresize 1024 600\nwait 100\nstate\n' |
  timeout 20 "$kiv" --headless --state-dir "$work" --root "$work" --size 480x640 --scale 2 --script -)
grep -q '"layout":"landscape".*"units":"512x300"' <<<"$out" || { echo "FAIL: resize: $out"; exit 1; }

# A relative --root is taken from the working folder.
mkdir -p "$work/music/Album"
: >"$work/music/Album/01 Song.mp3"
root=$(cd "$work" && echo state | "$kiv" --headless --state-dir "$work" --root music --script - | grep -o '"RootFolder":"[^"]*"')
[[ $root == "\"RootFolder\":\"$work/music\"" ]] || { echo "FAIL: relative root gave $root"; exit 1; }

# The phone's services as a script posts them: a call pauses the song and its
# end resumes it 3 s later; the battery and the status bar follow.
mkdir -p "$work/phone/Album"
cp "$source/tests/data/media/cbr128.mp3" "$work/phone/Album/01 Song.mp3"
out=$(timeout 20 "$kiv" --headless --state-dir "$work" --root "$work/phone" --script - <<'EOF_SCRIPT'
wait 500
tap 100 60
wait 100
call 1 offering
wait 100
state
call 1 connected
call 1 disconnected
wait 3100
state
battery 15 0
message 0x800A 60
message 0x8020 2
message 0x8013 0x10
state
EOF_SCRIPT
)
expect_line() {
  local line
  line=$(sed -n "$1p" <<<"$out")
  for want in "${@:2}"; do grep -qF "$want" <<<"$line" || { echo "FAIL: state $1 lacks $want: $line"; exit 1; }; done
}
expect_line 1 '"Paused":1' '"callState":"ringing"' '"pausedByCall":1'
expect_line 2 '"Paused":0' '"callState":"idle"'
expect_line 3 '"batteryPercent":15' '"onMains":0' '"signalBars":3' '"wifiOn":1' '"operatorText":"Flight Mode"'

"$kiv" --headless 2>/dev/null && { echo "FAIL: --headless without a script ran"; exit 1; }
"$kiv" --help | grep -q -- '--script' || { echo "FAIL: --help"; exit 1; }
echo PASS
