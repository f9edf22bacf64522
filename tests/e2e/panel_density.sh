#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The UI scale from the command line on: --dpi gives the density the scale
# follows, within what the panel holds; --scale still wins; without either
# the width decides. The headless state line tells what was chosen.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kiv=$(cd "$build" && pwd)/kiv

failures=0
while IFS='|' read -r size args want; do
  [[ -z $size || $size == \#* ]] && continue
  eval "argv=($args)"
  line=$(echo state | "$kiv" --headless --state-dir "$work" --root "$work" --size "$size" "${argv[@]}" --script -)
  if ! grep -qF -- "$want" <<<"$line"; then
    echo "FAIL: --size $size $args: wanted $want in $line"
    failures=$((failures + 1))
  fi
done <<'EOF_CASES'
# panel | options | the state line holds
240x320||"uiScale":1,"units":"240x320"
480x640||"uiScale":2,"units":"240x320"
720x1440|--dpi 283|"uiScale":3,"units":"240x480"
1080x2160|--dpi 402|"uiScale":4,"units":"270x540"
480x320|--dpi 165|"uiScale":1,"units":"480x320"
1024x600|--dpi 170|"uiScale":2,"units":"512x300"
720x1440|--dpi 283 --scale 2|"uiScale":2,"units":"360x720"
EOF_CASES
[[ $failures -eq 0 ]] || exit 1
echo PASS
