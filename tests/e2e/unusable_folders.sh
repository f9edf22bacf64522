#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Config, state and cache folders that are missing, cannot be made (a
# read-only parent, a file as parent), are read-only, or are a file: KIV
# starts, plays, opens the album flow and quits with 0, saying why once. The
# headless program first, then the window, which keeps its settings in the
# default config folder and meets a second start.
set -euo pipefail
build=$1 source=$2
kiv=$(cd "$build" && pwd)/kiv
work=$(mktemp -d)
mounts=()
cleanup() {
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}" 2>/dev/null || true; done
  if [[ -n ${KIV_PID:-} ]]; then kill "$KIV_PID" 2>/dev/null || true; fi
  if [[ -n ${XVFB_PID:-} ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
# Root writes into any folder: read-only takes a read-only bind mount there.
if [[ $(id -u) -ne 0 ]]; then
  read_only() { chmod 0500 "$1"; }
elif mkdir "$work/probe" && mount --bind "$work/probe" "$work/probe" 2>/dev/null; then
  umount "$work/probe"
  read_only() { mount --bind "$1" "$1" && mounts+=("$1") && mount -o remount,bind,ro "$1"; }
else
  read_only() { return 1; }
fi

settings='REGEDIT4

[HKEY_CURRENT_USER\Software\Wex\KIV]
"MusicVolume"=dword:00000028
'
# A fresh home with music; KIND's folder (config, state or cache) set up as CASE.
setup() {
  local kind=$1 case=$2 base
  home=$work/${3:-$kind-$case}
  mkdir -p "$home/music/A" "$home/music/B" "$home/config/kiv" "$home/state/kiv" "$home/cache/kiv" "$home/run"
  chmod 700 "$home/run"
  cp "$source/tests/data/media/v24_utf8_cover.mp3" "$home/music/A/1.mp3"
  cp "$source/tests/data/media/v23_utf16_cover.mp3" "$home/music/B/1.mp3"
  printf '%s' "$settings" >"$home/config/kiv/settings.reg"
  base=$home/$kind
  folder=$base/kiv
  case $case in
    missing) rm -rf "$base" ;;
    read-only-parent) rm -rf "$folder" && read_only "$base" ;;
    file-as-parent) rm -rf "$base" && : >"$base" ;;
    read-only) read_only "$folder" ;;
    file) rm -rf "$folder" && : >"$folder" ;;
  esac
}
as_home() {
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/run "$@"
}
fail() { echo "FAIL: $kind $case: $*"; exit 1; }

script='key up
state
tap 100 60
wait 1000
drag 20 250 20 60 200
wait 2000
state
quit'
for kind in config state cache; do
  for case in missing read-only-parent file-as-parent read-only file; do
    if ! setup "$kind" "$case"; then
      echo "SKIP: $kind $case: no read-only mount here"
      continue
    fi
    set +e
    out=$(cd "$home" && as_home timeout 60 "$kiv" --headless --config-dir "$home/config/kiv" --root music \
      --script - <<<"$script" 2>"$home/err")
    code=$?
    set -e
    err=$(cat "$home/err")
    [[ $code -eq 0 ]] || fail "exit $code: $err"
    grep -q '"viewMode":3' <<<"$(sed -n 2p <<<"$out")" || fail "the album flow never opened: $out"
    case $case in
      missing) want= ;;
      read-only-parent) want="$folder cannot be made (" ;;
      file-as-parent) want="$folder cannot be made (Not a directory)" ;;
      read-only) want="$folder cannot be written (" ;;
      file) want="$folder is not a folder" ;;
    esac
    case $kind/$case in
      */missing) [[ -z $err ]] || fail "said: $err"
        [[ -d $folder ]] || fail "the folder was not made" ;;
      state/read-only) [[ $err == "kiv: cannot write the log $folder/kiv.log ("*"); running without it" ]] ||
        fail "said: $err" ;;
      *) [[ $(wc -l <<<"$err") -eq 1 && $err == "kiv: $want"* ]] || fail "said: $err" ;;
    esac
    case $kind/$case in
      */missing) ;;
      config/*) [[ $err == *"; settings changes are not saved" ]] || fail "said: $err" ;;
      state/*) [[ ! -s $home/state/kiv/kiv.log ]] || fail "a log was written" ;;
      cache/*) [[ $err == *"; running without a picture cache and song index" ]] || fail "said: $err" ;;
    esac
    if [[ $kind/$case == config/read-only ]]; then
      grep -q '"MusicVolume":46' <<<"$out" || fail "the stored volume was not read: $out"
      [[ $(cat "$folder/settings.reg") == "$(printf '%s' "$settings")" ]] || fail "settings changed"
    fi
    if [[ $kind != state ]]; then
      iconv -f UTF-16LE -t UTF-8 "$home/state/kiv/kiv.log" | tr -d '\r' | tail -n1 | grep -q 'quit$' ||
        fail "the log does not end with quit"
    fi
  done
done

# The window: settings in the default config folder, read-only there, and a
# cache folder that is a file. A second start goes to the running KIV and
# says nothing about the log the first one holds.
command -v Xvfb >/dev/null || { echo "SKIP: the window part: Xvfb is not installed"; echo PASS; exit 0; }
source "$source/tests/e2e/lib/window_test.sh"
start_xvfb 480x640x24
kind=window case=
setup config read-only window || { echo "SKIP: the window part: no read-only mount here"; echo PASS; exit 0; }
rm -rf "$home/cache/kiv" && : >"$home/cache/kiv"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state XDG_CACHE_HOME=$home/cache
export XDG_RUNTIME_DIR=$home/run
"$kiv" --root "$home/music" --audio-sink "fakesink sync=true" >"$home/out" 2>"$home/err" &
KIV_PID=$!
wait_for_window || fail "no window: $(cat "$home/err")"
state_holds '"MusicVolume":40'
second=$(timeout 20 "$kiv" 2>&1) || fail "the second start failed: $second"
[[ -z $second ]] || fail "the second start said: $second"
kill -TERM "$KIV_PID"
set +e
wait "$KIV_PID"
code=$?
set -e
KIV_PID=
[[ $code -eq 0 ]] || fail "the window ended with $code"
grep -qx "kiv: $home/config/kiv cannot be written (.*); settings changes are not saved" "$home/err" &&
  grep -qx "kiv: $home/cache/kiv is not a folder; running without a picture cache and song index" "$home/err" &&
  [[ $(wc -l <"$home/err") -eq 2 ]] || fail "the window said: $(cat "$home/err")"
[[ $(cat "$home/config/kiv/settings.reg") == "$(printf '%s' "$settings")" ]] || fail "settings changed"
echo PASS
