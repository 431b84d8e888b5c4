# Sourced by the end-to-end scripts that need a display. Before sourcing,
# set work (a folder of the script's own) and define fail. On exit the game
# (game_pid) and the server are stopped and the folder removed.
game_pid=
xvfb_pid=
cleanup() {
  [ -n "${game_pid:-}" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A private Xvfb, exported as DISPLAY, of the size given (1024x768 unless
# told). The server picks a free display itself and writes its number: no
# race with other servers started at the same time.
start_x_server() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  # The number is whole once its line ends: "1" read from a half-written
  # "12" would be another test's server.
  for _ in $(seq 300); do [ "$(wc -l <"$work/display")" -ge 1 ] && break; sleep 0.1; done
  local disp
  disp=:$(head -n 1 "$work/display")
  # A busy machine can take many seconds to bring the server up.
  for _ in $(seq 600); do xdpyinfo -display "$disp" >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo -display "$disp" >/dev/null 2>&1 || fail "the X server did not start"
  export DISPLAY=$disp
}
