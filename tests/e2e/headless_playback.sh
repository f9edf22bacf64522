#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The headless program plays real files in virtual time: a tapped song plays,
# its album and the next one follow by themselves, keys and commands move.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kiv=$(cd "$build" && pwd)/kiv

song() {
  mkdir -p "$(dirname "$2")"
  ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$1" -ac 2 -f wav - |
    lame --quiet -b 128 - "$2"
}
song 2 "$work/music/A/1.mp3"
song 2 "$work/music/A/2.mp3"
song 3 "$work/music/B/1.mp3"

out=$("$kiv" --headless --state-dir "$work" --root "$work/music" --script - <<'EOF_SCRIPT'
tap 100 60
state
wait 2200
state
wait 2200
state
key next
state
command 302
state
EOF_SCRIPT
)
want() {  # line number, then what the line holds
  local line
  line=$(sed -n "$1p" <<<"$out")
  grep -qF "$2" <<<"$line" || { echo "FAIL: state $1 lacks $2: $line"; exit 1; }
}
want 1 "\"current\":\"$work/music/A/1.mp3\""
want 1 '"SongLoaded":1'
want 1 '"Status":0'
want 1 '"QueueLength":3'
want 2 "\"current\":\"$work/music/A/2.mp3\""
want 3 "\"current\":\"$work/music/B/1.mp3\""
want 3 '"AlbumIndex":0,"AlbumLength":1'
want 4 "\"current\":\"$work/music/A/1.mp3\""  # the queue wraps round
want 5 "\"current\":\"$work/music/A/2.mp3\""
echo PASS
