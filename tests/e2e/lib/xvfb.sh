# Sourced by end-to-end tests: starts a private Xvfb on a display number the
# server picks itself (so tests running side by side never collide), exports
# DISPLAY, and stops the server when the test exits. $1 is the screen size.
start_xvfb() {
  local size=${1:-480x640x24} fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r -t 10 number <"$fifo" || number=
  rm -f "$fifo"
  if [[ -z $number ]]; then
    echo "Xvfb did not start"
    return 1
  fi
  export DISPLAY=:$number
  trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null' EXIT
}
