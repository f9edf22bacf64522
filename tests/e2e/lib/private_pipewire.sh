# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that play through a real sound server: a private
# PipeWire with WirePlumber and pipewire-pulse in a runtime folder of the
# test's own, under a private session bus, with a null sink as the only
# output. Skips the test (exit 0) where they are missing or cannot start.
# pw_start DIR sets XDG_RUNTIME_DIR, PULSE_SERVER and DBUS_SESSION_BUS_ADDRESS;
# pw_stop ends what pw_start started; pw_server_start and pw_server_stop
# end and start the sound server alone (the bus and folder stay).

# The bus activates nothing of the machine's.
PW_BUS_CONFIG=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../data/dbus" && pwd)/private-bus.conf

pw_skip() {
  echo "SKIP: $1"
  pw_stop
  exit 0
}

# Waits until pactl reaches the server (about 10 s at most).
pw_wait_ready() {
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# No configuration or stored volume of the desktop's own leaks in.
# exec: the background job's pid is the server's own.
exec_pw() { exec env XDG_CONFIG_HOME="$PW_DIR/config" XDG_STATE_HOME="$PW_DIR/state" "$@"; }

pw_server_start() {
  exec_pw pipewire >"$PW_DIR/pipewire.log" 2>&1 &
  PW_PIDS=$!
  # WirePlumber and pipewire-pulse give up on a PipeWire not listening yet.
  for _ in $(seq 100); do
    [[ -S $XDG_RUNTIME_DIR/pipewire-0 ]] && break
    sleep 0.1
  done
  exec_pw wireplumber >"$PW_DIR/wireplumber.log" 2>&1 &
  PW_PIDS+=" $!"
  exec_pw pipewire-pulse >"$PW_DIR/pipewire-pulse.log" 2>&1 &
  PW_PIDS+=" $!"
  pw_wait_ready || return 1
  pactl load-module module-null-sink sink_name=kiv_test >/dev/null || return 1
  # WirePlumber makes the null sink the default once it has seen it.
  for _ in $(seq 100); do
    [[ $(pactl get-default-sink 2>/dev/null) == kiv_test ]] && return 0
    pactl set-default-sink kiv_test 2>/dev/null || true
    sleep 0.1
  done
  return 1
}

pw_server_stop() {
  local pid
  for pid in ${PW_PIDS:-}; do kill "$pid" 2>/dev/null || true; done
  for pid in ${PW_PIDS:-}; do wait "$pid" 2>/dev/null || true; done
  PW_PIDS=
}

pw_start() {
  PW_DIR=$1
  PW_PIDS=
  PW_BUS_PID=
  local tool
  for tool in pipewire wireplumber pipewire-pulse pactl dbus-daemon; do
    command -v "$tool" >/dev/null || pw_skip "$tool is not installed"
  done
  gst-inspect-1.0 pulsesink >/dev/null 2>&1 || pw_skip "GStreamer has no pulsesink (gstreamer1.0-pulseaudio)"
  mkdir -p "$PW_DIR/runtime"
  chmod 700 "$PW_DIR/runtime"
  export XDG_RUNTIME_DIR=$PW_DIR/runtime
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
  unset PIPEWIRE_REMOTE PULSE_RUNTIME_PATH
  local out
  out=$(dbus-daemon --config-file="$PW_BUS_CONFIG" --fork --nopidfile --print-address=1 --print-pid=1) ||
    pw_skip "no private session bus"
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
  PW_BUS_PID=$(sed -n 2p <<<"$out")
  pw_server_start || pw_skip "the private PipeWire did not start: $(tail -n3 "$PW_DIR"/*.log | tr '\n' ' ')"
}

pw_stop() {
  pw_server_stop
  if [[ -n ${PW_BUS_PID:-} ]]; then kill "$PW_BUS_PID" 2>/dev/null || true; fi
  PW_BUS_PID=
}
