#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kiv-info on real files: valid JSON lines, the tags and picture the player
# sees, odd file names, and the exit codes.
set -euo pipefail
build=$1 source=$2
info=$build/kiv-info
data=$source/tests/data/media
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# refused WHAT MESSAGE ARG...: kiv-info exits with 2, prints no line and says MESSAGE.
refused() {
  local what=$1 message=$2 code
  shift 2
  set +e
  "$info" "$@" > "$tmp/refused.out" 2> "$tmp/refused.err"
  code=$?
  set -e
  [ "$code" = 2 ] || fail "exit code $code for $what"
  [ ! -s "$tmp/refused.out" ] || fail "output for $what"
  grep -q -- "$message" "$tmp/refused.err" || fail "message for $what"
}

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
  refused "picture target $target" "will not write the picture to $target" \
    --extract-picture "$target" "$data/v23_utf16_cover.mp3"
done
[ -L "$tmp/link" ] && [ "$(cat "$tmp/kept")" = kept ] || fail "symlink target replaced"
[ -p "$tmp/fifo" ] || fail "FIFO replaced"

set +e
"$info" "$data/pcm16.wav" "$tmp/missing.mp3" > "$tmp/missing.json" 2>/dev/null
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
# What cannot be read as a file gives its line with an "error", one line on
# stderr, exit 1 at the end, and the file after it is still read. Root reads
# any file, so the unreadable one is tried as nobody.
chmod 755 "$tmp"
cp "$data/cbr128.mp3" "$tmp/secret.mp3"
chmod 000 "$tmp/secret.mp3"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown nobody "$tmp/secret.mp3"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
while IFS='|' read -r what path reason; do
  set +e
  timeout 10 "${as_user[@]}" "$info" "$path" "$data/pcm16.wav" > "$tmp/bad.json" 2> "$tmp/bad.err"
  code=$?
  set -e
  [ "$code" = 1 ] || fail "exit code $code for $what"
  [ "$(wc -l < "$tmp/bad.err")" = 1 ] && grep -qF "kiv-info: $path: cannot open: $reason" "$tmp/bad.err" ||
    fail "stderr for $what: $(cat "$tmp/bad.err")"
  python3 - "$tmp/bad.json" "$reason" <<'PY' || fail "lines for $what"
import json, sys
bad, good = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert bad["kind"] == "none" and bad["error"] == "cannot open: " + sys.argv[2], bad
assert good["kind"] == "wav" and "error" not in good, good
PY
done <<EOF_CASES
a folder|$tmp|Is a directory
a FIFO|$tmp/fifo|not a regular file
a device|/dev/null|not a regular file
a file without read permission|$tmp/secret.mp3|Permission denied
EOF_CASES

# Old tags in a legacy code page: an ID3v1 title in Windows-1251 behind the
# audio of a real file.
cyrillic=$tmp/cyrillic.mp3
cp "$data/cbr128.mp3" "$cyrillic"
python3 - "$cyrillic" <<'PY'
import sys
title = "Кино".encode("cp1251").ljust(30, b"\0")
tag = b"TAG" + title + bytes(30 + 30 + 4 + 30) + b"\xff"
open(sys.argv[1], "ab").write(tag)
PY
"$info" "$cyrillic" > "$tmp/cp.json"
"$info" --code-page 1251 "$cyrillic" >> "$tmp/cp.json"
"$info" --code-page=0 "$cyrillic" >> "$tmp/cp.json"
python3 - "$tmp/cp.json" <<'PY' || fail "code page titles"
import json, sys
default, cyrillic, zero = [json.loads(l)["title"] for l in open(sys.argv[1], encoding="utf-8")]
assert default == zero == "Êèíî", (default, zero)
assert cyrillic == "Кино", cyrillic
PY
refused "code page 1234" "code page 1234 is not supported; use 0 or one of 866, .*1251" \
  --code-page 1234 "$cyrillic"
for bad in abc -1 ""; do
  refused "code page '$bad'" "a code page is a number, not '$bad'" --code-page "$bad" "$cyrillic"
done

echo "kiv-info end-to-end: ok"
