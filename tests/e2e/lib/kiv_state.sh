# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced for the running KIV's state line; expects kiv set.
state() { timeout 10 "$kiv" --command state 2>/dev/null || true; }
# Polls the state line until it matches the pattern (about 15 s at most).
state_holds() {
  local line
  for _ in $(seq 150); do
    line=$(state)
    grep -qE "$1" <<<"$line" && return 0
    sleep 0.1
  done
  echo "FAIL: the state never held $1: $line"
  exit 1
}
