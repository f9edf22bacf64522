#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window under Xvfb: it opens, a second start hands over and ends,
# --command reaches the running one, and SIGTERM shuts it down in order.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24

start_window --root "$WORK/home"
first=$KIV_PID
echo "window is up"

timeout 30 "$kiv" >"$WORK/second.out" 2>&1 || { echo "FAIL: second start did not end with 0"; exit 1; }
[[ $(xdotool search --name '^KIV$' | wc -l) -eq 1 ]] || { echo "FAIL: second start made a window"; exit 1; }
echo "second start handed over"

timeout 30 "$kiv" --command next || { echo "FAIL: --command did not reach the running KIV"; exit 1; }
if timeout 30 "$kiv" --command bogus 2>/dev/null; then echo "FAIL: a bogus command was taken"; exit 1; fi
echo "commands reach it"

kill -TERM "$first"
for _ in $(seq 300); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$first" 2>/dev/null; then echo "FAIL: SIGTERM did not end KIV"; exit 1; fi
wait "$first" || { echo "FAIL: KIV ended with $?"; exit 1; }
log=$(iconv -f UTF-16LE -t UTF-8 "$XDG_STATE_HOME/kiv/kiv.log" | tr -d '\r')
head -n1 <<<"$log" | grep -q 'kiv v0.50$' || { echo "FAIL: log does not start with the version"; echo "$log"; exit 1; }
tail -n1 <<<"$log" | grep -q 'quit$' || { echo "FAIL: log does not end with quit"; echo "$log"; exit 1; }
grep -q '"MusicVolume"=dword:00000050' "$XDG_CONFIG_HOME/kiv/settings.reg" || { echo "FAIL: no settings file"; exit 1; }
echo "shut down in order"

if timeout 30 "$kiv" --command next 2>/dev/null; then echo "FAIL: --command claimed success with no KIV running"; exit 1; fi
echo "PASS"
