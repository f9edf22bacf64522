#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The list switches of the real program: one path per line, or with -0 one
# path per NUL, so a name holding a newline stays one path.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kiv=$build/kiv

mkdir -p "$work/Two"$'\n'"Lines" "$work/Plain"
: >"$work/Two"$'\n'"Lines/a.mp3"
: >"$work/Plain/b.mp3"

[[ $("$kiv" --list-songs "$work" | wc -l) -eq 3 ]] || { echo "FAIL: newline output"; exit 1; }
mapfile -d '' songs < <("$kiv" -0 --list-songs "$work")
[[ ${#songs[@]} -eq 2 && ${songs[1]} == "$work/Two"$'\n'"Lines/a.mp3" ]] || { echo "FAIL: -0 songs: ${songs[*]}"; exit 1; }
mapfile -d '' folders < <("$kiv" --null --list-folders "$work")
[[ ${#folders[@]} -eq 2 && ${folders[0]} == "$work/Plain" ]] || { echo "FAIL: --null folders: ${folders[*]}"; exit 1; }
"$kiv" --help | grep -q -- '-0, --null' || { echo "FAIL: --help does not name -0"; exit 1; }
echo "PASS"
