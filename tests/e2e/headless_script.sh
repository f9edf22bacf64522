#!/usr/bin/env bash
# The headless program follows a script: virtual time, state lines, errors
# with their line number, and an orderly end.
set -euo pipefail
build=$1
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

# A relative --root is taken from the working folder.
mkdir -p "$work/music/Album"
: >"$work/music/Album/01 Song.mp3"
root=$(cd "$work" && echo state | "$kiv" --headless --state-dir "$work" --root music --script - | grep -o '"RootFolder":"[^"]*"')
[[ $root == "\"RootFolder\":\"$work/music\"" ]] || { echo "FAIL: relative root gave $root"; exit 1; }

"$kiv" --headless 2>/dev/null && { echo "FAIL: --headless without a script ran"; exit 1; }
"$kiv" --help | grep -q -- '--script' || { echo "FAIL: --help"; exit 1; }
echo PASS
