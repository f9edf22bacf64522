#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The lists, the help and the version load none of the player's libraries
# (SDL, GStreamer, GLib and GIO, the drawing libraries): the program file
# needs none of them, and the dynamic loader starts none. A headless run,
# which loads the player, starts them all: the check sees them where they are.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kiv=$build/kiv
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/A" "$work/cache"
: >"$work/A/a.mp3"
player='lib(SDL2|gst[a-z]*|glib|gio|gobject|freetype|harfbuzz|png16|jpeg|fontconfig|fribidi|unibreak|input|udev|X11|wayland)[-.]'
started() { LD_DEBUG=libs "$@" 2>&1 >/dev/null | sed -n 's/.*find library=\([^ ]*\).*/\1/p' | grep -E "^$player" | sort -u || true; }

needed=$(ldd "$kiv" | grep -E "$player" || true)
[[ -z $needed ]] || fail "the program file needs the player's libraries: $needed"
for args in "--list-songs $work" "--list-folders $work --cache-dir $work/cache" "-0 --no-index --list-songs $work" \
  "--version" "--help"; do
  # shellcheck disable=SC2086 # the words of one command line
  loaded=$(started "$kiv" $args)
  [[ -z $loaded ]] || fail "kiv $args loaded: $loaded"
done
[[ $("$kiv" --list-songs "$work" --cache-dir "$work/cache") == "$work/A/a.mp3" ]] || fail "the list"

loaded=$(started "$kiv" --headless --state-dir "$work" --cache-dir "$work/cache" --root "$work" --script - <<<quit)
for library in SDL2 gstreamer glib-2 freetype; do
  grep -q "lib$library" <<<"$loaded" || fail "a headless run did not load lib$library: $loaded"
done
echo PASS
