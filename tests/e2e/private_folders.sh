#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Folders another user made first are not used: no log is written into a
# state folder of theirs, and a cache folder that is a link is passed over.
set -euo pipefail
build=$1
kiv=$(cd "$build" && pwd)/kiv
[[ $(id -u) -eq 0 ]] || { echo "SKIP: playing another user needs root"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -m 777 "$work/state" "$work/elsewhere"
chown nobody "$work/state"
ln -s "$work/elsewhere" "$work/cache"

err=$(echo state | "$kiv" --headless --state-dir "$work/state" --cache-dir "$work/cache" --root "$work" \
  --script - 2>&1 >/dev/null) || { echo "FAIL: the run did not end well: $err"; exit 1; }
[[ ! -e $work/state/kiv.log ]] || { echo "FAIL: a log was written into another user's folder"; exit 1; }
grep -q "$work/state belongs to another user; running without a log" <<<"$err" || { echo "FAIL: $err"; exit 1; }
grep -q "$work/cache is a link; running without a picture cache" <<<"$err" || { echo "FAIL: $err"; exit 1; }
echo PASS
