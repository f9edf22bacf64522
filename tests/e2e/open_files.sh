#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opening from a file manager: `kiv SONG` starts KIV playing the song with
# its folder as the root; while it runs, `kiv FOLDER` (one of FLAC songs
# only), a file:// URI and an Opus song make it play those; what does not exist is refused and changes nothing. With
# no session bus KIV runs on and says so once in its log.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/window_test.sh"
setup_window_test 480x640x24
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$WORK/music/A" "$WORK/music/B b"
tone() { ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=30" -ac 2 -f wav - | lame --quiet -b 128 - "$1"; }
tone "$WORK/music/A/1.mp3"
tone "$WORK/music/A/2.mp3"
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=30" -ac 2 "$WORK/music/B b/1.FLAC"
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=30" -ac 2 -c:a libopus "$WORK/music/A/3.opus"


if "$kiv" "$WORK/music/none.mp3" 2>/dev/null; then echo "FAIL: a missing song started KIV"; exit 1; fi
# A song named from the folder KIV starts in.
cd "$WORK/music"
start_window --audio-sink "fakesink sync=true" A/2.mp3
cd - >/dev/null
state_holds "\"current\":\"$WORK/music/A/2.mp3\""
state_holds "\"RootFolder\":\"$WORK/music/A\""
state_holds '"Paused":0'

timeout 10 "$kiv" "$WORK/music/B b"
state_holds "\"current\":\"$WORK/music/B b/1.FLAC\""
state_holds "\"RootFolder\":\"$WORK/music/B b\""
timeout 10 "$kiv" "$WORK/music/A/3.opus"
state_holds "\"current\":\"$WORK/music/A/3.opus\""
timeout 10 "$kiv" "file://$WORK/music/A/1.mp3"
state_holds "\"current\":\"$WORK/music/A/1.mp3\""
if timeout 10 "$kiv" "$WORK/music/C" 2>/dev/null; then echo "FAIL: a missing folder was forwarded"; exit 1; fi
if timeout 10 "$kiv" "http://example.invalid/1.mp3" 2>/dev/null; then echo "FAIL: an http URI was forwarded"; exit 1; fi
state_holds "\"current\":\"$WORK/music/A/1.mp3\""
kill -0 "$KIV_PID"

kill -TERM "$KIV_PID"
wait "$KIV_PID" || true
KIV_PID=
log=$(iconv -f UTF-16LE -t UTF-8 "$XDG_STATE_HOME/kiv/kiv.log" | tr -d '\r')
[[ $(grep -c "No session bus: running without remote control" <<<"$log") -eq 1 ]] || { echo "FAIL: log: $log"; exit 1; }
echo PASS
