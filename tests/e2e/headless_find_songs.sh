#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A headless script finds songs by typing: `type` opens the song list's text
# search, the state line reports what was typed and how many songs match,
# and a tap on the first match plays it with the whole list as its queue.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kiv=$(cd "$build" && pwd)/kiv
song=$build/test-songs/song.ogg
[[ -f $song ]] || { echo "FAIL: $song is missing (the test-songs target makes it)"; exit 1; }
for name in "Abba/Gold/01 Dancing Queen" "Abba/Gold/02 Knowing Me" "Björk/Début/01 Human Behaviour" \
  "Björk/Début/02 Crying" "Various/CD1/01 Crying in the Rain"; do
  mkdir -p "$work/music/$(dirname "$name")"
  cp "$song" "$work/music/$name.ogg"
done

out=$("$kiv" --headless --state-dir "$work" --config-dir "$work" --cache-dir "$work/cache" \
  --root "$work/music" --script - <<'EOF_SCRIPT'
wait 1000
type CRYING
state
type  bjork
state
tap 100 60       # the first match's row, at scale 2 on 480 x 640
wait 100
state
EOF_SCRIPT
)
field() { sed -n "$1p" <<<"$out" | grep -o "\"$2\":[^,]*"; }
[[ $(field 1 searchText) == '"searchText":"CRYING"' && $(field 1 searchResults) == '"searchResults":2' ]] ||
  { echo "FAIL: two songs cry: $(sed -n 1p <<<"$out")"; exit 1; }
[[ $(field 2 searchText) == '"searchText":"CRYING bjork"' && $(field 2 searchResults) == '"searchResults":1' ]] ||
  { echo "FAIL: one of them by Björk: $(sed -n 2p <<<"$out")"; exit 1; }
[[ $(field 3 viewMode) == '"viewMode":2' ]] || { echo "FAIL: no player: $(sed -n 3p <<<"$out")"; exit 1; }
[[ $(field 3 current) == "\"current\":\"$work/music/Björk/Début/02 Crying.ogg\"" ]] ||
  { echo "FAIL: the wrong song: $(field 3 current)"; exit 1; }
[[ $(field 3 QueueIndex) == '"QueueIndex":3' && $(field 3 QueueLength) == '"QueueLength":5' ]] ||
  { echo "FAIL: the queue is not the whole list: $(sed -n 3p <<<"$out")"; exit 1; }

set +e
err=$(printf 'type\n' | "$kiv" --headless --state-dir "$work" --root "$work/music" --script - 2>&1 >/dev/null)
rc=$?
set -e
[[ $rc -eq 2 ]] && grep -q 'script line 1: type wants TEXT' <<<"$err" || { echo "FAIL: a bare type: $rc $err"; exit 1; }
echo PASS
