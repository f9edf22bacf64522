# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that speak to KIV as an MPRIS client does; skips the
# test (exit 0) where there is no playerctl.
command -v playerctl >/dev/null || { echo "SKIP: playerctl is not installed"; exit 0; }

pc() { timeout 10 playerctl -p kiv "$@"; }

# Polls until `playerctl ARGS` prints the expected text.
expect() {
  local want=$1 got=
  shift
  for _ in $(seq 100); do
    got=$(pc "$@" 2>/dev/null) || got=
    [[ $got == "$want" ]] && return 0
    sleep 0.1
  done
  echo "FAIL: playerctl $* said '$got', not '$want'"
  exit 1
}
