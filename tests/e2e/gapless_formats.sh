#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An album of a song of every newer format (FLAC, Opus, AAC and ALAC in M4A,
# Vorbis, FLAC in Ogg) plays gapless: GStreamer into a file sink that keeps
# real time records one stream from the first song into the last, without a
# silence between them. A stop and load would take the sink through READY
# and start its file again.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib/live_script.sh"
live_setup

# Two seconds each: the player offers the next song once the current one is
# heard, and a song much shorter than that can be read whole before.
mkdir -p "$work/music/A"
tone() {
  ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" -ac 2 "${@:2}" "$work/music/A/$1"
}
tone "1 flac.flac"
tone "2 opus.opus" -c:a libopus
tone "3 aac.m4a" -c:a aac
tone "4 vorbis.ogg" -c:a libvorbis
tone "5 alac.m4a" -c:a alac
tone "6 flac.oga" -c:a flac -f ogg
last="6 flac.oga"
fail() { echo "FAIL: $*: $STATE"; live_log; exit 1; }
sink="audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! filesink sync=true location=$work/out.raw"
live_start "$work/run" "$kiv" --headless --audio-sink "$sink" --root "$work/music"
live_send "tap 100 60"
live_until 10 playing "A/1 flac.flac" || fail "the first song never played"
live_until 20 playing "A/$last" || fail "the album did not reach its last song"
live_send "wait 400"
live_quit
[[ $LIVE_EXIT == 0 ]] || fail "exit status $LIVE_EXIT"
[[ $(log_count "Cannot play") == 0 ]] || fail "a song could not be played"

# Five songs and some of the sixth, in one recording without a gap.
/usr/bin/python3 - "$work/out.raw" <<'PY'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
seconds = len(samples) / 2 / 44100
run = longest = 0
for s in samples[:10 * 2 * 44100]:
    run = run + 1 if abs(s) < 64 else 0
    longest = max(longest, run)
quiet_ms = longest / 2 / 44100 * 1000
print(f"recorded {seconds:.3f} s in one stream, longest quiet {quiet_ms:.1f} ms")
if seconds < 10.2:
    sys.exit("FAIL: the recording starts again within the album: a song was stopped and loaded")
if quiet_ms > 2:
    sys.exit("FAIL: a silence between the songs")
PY
echo PASS
