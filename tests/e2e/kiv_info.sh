#!/usr/bin/env bash
# kiv-info on real files: valid JSON lines, the tags and picture the player
# sees, odd file names, and the exit codes.
set -euo pipefail
build=$1 source=$2
info=$build/kiv-info
data=$source/tests/data/media
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$info" --help | grep -q '^Usage: kiv-info' || fail "--help"

# A name that is not UTF-8, with a quote and a backslash in it.
odd=$tmp/$'caf\xe9 "q" \\ name.mp3'
cp "$data/cbr128.mp3" "$odd"
"$info" --extract-picture "$tmp/cover.jpg" "$data/v23_utf16_cover.mp3" "$odd" "$data/pcm16.wav" \
  > "$tmp/out.json" || fail "exit code for readable files"
python3 - "$tmp/out.json" <<'PY' || fail "JSON content"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert len(lines) == 3, lines
tagged, odd, wav = lines
assert tagged["kind"] == "mpeg" and tagged["tags"] is True, tagged
assert tagged["title"] == "Café ☕ 𝄞" and tagged["track"] == 3, tagged
assert tagged["display_title"] == tagged["title"] and tagged["picture_written"] is True, tagged
assert odd["display_title"] == 'caf\ufffd "q" \\ name', odd
assert odd["picture_written"] is False and odd["duration_ms"] > 0, odd
assert wav["kind"] == "wav" and wav["duration_ms"] == 700 and wav["sample_rate"] == 8000, wav
assert "error" not in wav, wav
PY
cmp -s "$tmp/cover.jpg" "$data/cover.jpg" || fail "extracted picture differs"

# The picture goes to a regular file or a new name only; anything else is
# refused before a file is read, and stays as it was.
echo kept > "$tmp/kept"
ln -s "$tmp/kept" "$tmp/link"
mkfifo "$tmp/fifo"
for target in "$tmp/link" "$tmp/fifo" "$tmp"; do
  set +e
  "$info" --extract-picture "$target" "$data/v23_utf16_cover.mp3" > "$tmp/refused.out" 2> "$tmp/refused.err"
  code=$?
  set -e
  [ "$code" = 2 ] || fail "exit code $code for picture target $target"
  [ ! -s "$tmp/refused.out" ] || fail "output for refused picture target $target"
  grep -q "will not write the picture to $target" "$tmp/refused.err" || fail "message for $target"
done
[ -L "$tmp/link" ] && [ "$(cat "$tmp/kept")" = kept ] || fail "symlink target replaced"
[ -p "$tmp/fifo" ] || fail "FIFO replaced"

set +e
"$info" "$data/pcm16.wav" "$tmp/missing.mp3" > "$tmp/missing.json"
code=$?
"$info" --no-such-option > /dev/null 2>&1
usage=$?
set -e
[ "$code" = 1 ] || fail "exit code $code for a missing file"
[ "$usage" = 2 ] || fail "exit code $usage for a bad option"
python3 - "$tmp/missing.json" <<'PY' || fail "missing file line"
import json, sys
ok, missing = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert ok["kind"] == "wav", ok
assert missing["kind"] == "none" and "No such file" in missing["error"], missing
PY
echo "kiv-info end-to-end: ok"
