#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole program on a full disk: settings, log, cache, song index and the
# music folders (album-flow cache files, folder.jpg) all on one small tmpfs
# with no byte left. Changing settings, playing, the album flow and its info
# panel, then quitting: exit 0, the previous settings file whole, no partial
# or temporary file anywhere. Once there is room, the next run writes it all.
set -euo pipefail
build=$1 source=$2
kiv=$(cd "$build" && pwd)/kiv
[[ $(id -u) -eq 0 ]] || { echo "SKIP: mounting a small tmpfs needs root"; exit 0; }
work=$(mktemp -d)
disk=$work/disk
mkdir "$disk"
cleanup() {
  if [[ -n ${KIV_PID:-} ]]; then kill "$KIV_PID" 2>/dev/null || true; fi
  if [[ -n ${XVFB_PID:-} ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  umount "$disk" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mount -t tmpfs -o size=256k,mode=0755 tmpfs "$disk" 2>/dev/null || { echo "SKIP: mounting a tmpfs is not permitted here"; exit 0; }
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$disk/config/kiv" "$disk/state" "$disk/cache" "$disk/music/A" "$disk/music/B" "$work/run"
chmod 700 "$work/run"
cp "$source/tests/data/media/v24_utf8_cover.mp3" "$disk/music/A/1.mp3"
cp "$source/tests/data/media/v23_utf16_cover.mp3" "$disk/music/B/1.mp3"
cp "$source/tests/data/media/vbr_xing.mp3" "$disk/music/B/2.mp3"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export HOME=$work XDG_CONFIG_HOME=$disk/config XDG_STATE_HOME=$disk/state XDG_CACHE_HOME=$disk/cache
export XDG_RUNTIME_DIR=$work/run
headless() { "$kiv" --headless --config-dir "$disk/config/kiv" --root "$disk/music" --script - "$@"; }
# Every byte that is left, down to the last page.
fill() {
  dd if=/dev/zero of="$disk/.filler" bs=4k 2>/dev/null || true
  dd if=/dev/zero of="$disk/.filler" bs=1 oflag=append conv=notrunc 2>/dev/null || true
}
files() { (cd "$disk" && find . -path ./.filler -prune -o -type f -printf '%p %s\n' | sort); }
# At every start the log moves on to kiv.log.1 and a new one begins, so
# they alone may change.
files_but_log() { files | grep -Ev '^\./state/kiv/kiv\.log(\.1)? '; }
# The log is replaced at every start: on a full disk it holds whole lines only.
log_is_whole() {
  local log=$disk/state/kiv/kiv.log size
  size=$(stat -c %s "$log")
  ((size % 2 == 0)) || fail "the log has half a character ($size bytes)"
  ((size == 0)) || [[ $(tail -c 4 "$log" | od -An -tx1 | tr -d ' \n') == 0d000a00 ]] || fail "the log ends inside a line"
}

headless <<<$'key up\nquit' >/dev/null || fail "the first run"
cp "$disk/config/kiv/settings.reg" "$work/settings.before"
grep -q '"MusicVolume"=dword:00000056' "$work/settings.before" || fail "first settings: $(cat "$work/settings.before")"
cp "$disk/cache/kiv/songs.index" "$work/index.before"

script='key up
key up
tap 100 60
wait 1000
drag 20 250 20 60 200
wait 2000
# The flow opens upright here (no sensor): its centre cover.
tap 120 200
wait 300
state
quit'
fill
before=$(files_but_log)
out=$(headless <<<"$script" 2>"$work/err") || fail "the full-disk run ended with $?: $(cat "$work/err")"
grep -q '"viewMode":3' <<<"$out" && grep -q '"infoPanelOpen":1' <<<"$out" || fail "the run stopped short: $out"
grep -q '"MusicVolume":98' <<<"$out" || fail "the volume did not change in the run: $out"
[[ ! -s $work/err ]] || fail "the run said: $(cat "$work/err")"
cmp -s "$disk/config/kiv/settings.reg" "$work/settings.before" || fail "the settings file changed"
cmp -s "$disk/cache/kiv/songs.index" "$work/index.before" || fail "the song index changed"
after=$(files_but_log)
[[ $after == "$before" ]] || fail "files changed on the full disk: $(diff <(echo "$before") <(echo "$after"))"
log_is_whole

# The window on the same full disk: a volume command and a clicked song,
# then SIGTERM, which saves the last song and position.
if command -v Xvfb >/dev/null; then
  source "$source/tests/e2e/lib/window_test.sh"
  start_xvfb 480x640x24 || fail "no Xvfb"
  "$kiv" --root "$disk/music" --audio-sink "fakesink sync=true" >"$work/window.out" 2>&1 &
  KIV_PID=$!
  wait_for_window || fail "no window: $(cat "$work/window.out")"
  timeout 10 "$kiv" --command volume=30
  state_holds '"MusicVolume":30'
  win=$(xdotool search --onlyvisible --name '^KIV$' | head -n1)
  xdotool mousemove --window "$win" 200 120 mousedown 1 sleep 0.1 mouseup 1
  state_holds '"Status":0'
  kill -TERM "$KIV_PID"
  code=0
  wait "$KIV_PID" || code=$?
  KIV_PID=
  [[ $code -eq 0 ]] || fail "the window ended with $code: $(cat "$work/window.out")"
  cmp -s "$disk/config/kiv/settings.reg" "$work/settings.before" || fail "the window changed the settings file"
  after=$(files_but_log)
  [[ $after == "$before" ]] || fail "the window changed files: $(diff <(echo "$before") <(echo "$after"))"
  log_is_whole
else
  echo "SKIP: the window part: Xvfb is not installed"
fi

# Room again: the same run writes everything it could not.
rm "$disk/.filler"
out=$(headless <<<"$script") || fail "the run with room ended with $?"
grep -q '"MusicVolume"=dword:00000062' "$disk/config/kiv/settings.reg" || fail "settings: $(cat "$disk/config/kiv/settings.reg")"
for file in music/A/kiv1.tag music/A/kiv2.tag music/A/folder.jpg music/B/kiv1.tag music/B/folder.jpg \
  cache/kiv/kiv.bmp; do
  [[ -s $disk/$file ]] || fail "$file was not written: $(files)"
done
known='^\./(music/[AB]/([12]\.mp3|kiv[12]\.tag|folder\.jpg)|config/kiv/settings\.reg|state/kiv/kiv\.log(\.1)?|cache/kiv/(songs\.index|kiv(|af|afbg)\.bmp)) '
stray=$(files | grep -Ev "$known") && fail "stray files: $stray"
iconv -f UTF-16LE -t UTF-8 "$disk/state/kiv/kiv.log" | tr -d '\r' | tail -n1 | grep -q 'quit$' || fail "the log"
echo PASS
