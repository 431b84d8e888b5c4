# Sourced after x_server.sh by the scripts that need a Wayland compositor:
# sway, its output a window of a private Xvfb, which gives its seat a
# pointer and a keyboard (its headless back end has none, but its output
# has a refresh rate). Its pointer is moved and pressed through its own
# IPC, its keys typed into that window.
# sway will not run as root: there it runs as nobody, from a folder of its
# own. On exit it is stopped with the rest.
sway_pid=
trap '[ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null; cleanup' EXIT

# start_compositor x11|headless WIDTHxHEIGHT HZ: sway with one output of
# that mode, stopping the one before. Sets wl_runtime (the runtime folder
# with its socket), wl_display (the socket's name), SWAYSOCK, and for x11
# host_display (the X server it runs in) and sway_window.
start_compositor() {
  local backend=$1 size=$2 hz=$3
  if [ -n "$sway_pid" ]; then
    kill "$sway_pid" 2>/dev/null; wait "$sway_pid" 2>/dev/null; sway_pid=
  fi
  if [ "$backend" = x11 ]; then
    start_x_server "$size"
    host_display=$DISPLAY
    unset DISPLAY
  fi
  local wl=$work/wl-$backend
  mkdir -p "$wl/runtime" "$wl/home"
  printf '%s\n' "output * mode $size@${hz}Hz" 'xwayland disable' 'default_border none' 'default_floating_border none' \
    'for_window [app_id=".*"] floating enable' >"$wl/config"
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    chmod 711 "$work"
    chown -R nobody: "$wl"
    as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  fi
  chmod 700 "$wl/runtime"
  wl_runtime=$wl/runtime
  export SWAYSOCK=$wl/runtime/ipc.sock
  env -i PATH=/usr/bin:/bin HOME="$wl/home" XDG_RUNTIME_DIR="$wl_runtime" DISPLAY="${host_display:-}" \
    SWAYSOCK="$SWAYSOCK" WLR_BACKENDS=$backend WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 \
    "${as[@]}" sway -c "$wl/config" >"$work/sway.txt" 2>&1 &
  sway_pid=$!
  for _ in $(seq 300); do swaymsg -t get_version >/dev/null 2>&1 && break; sleep 0.1; done
  swaymsg -t get_version >/dev/null 2>&1 || fail "sway did not start: $(tail -n 5 "$work/sway.txt")"
  wl_display=$(cd "$wl_runtime" && ls wayland-* 2>/dev/null | grep -v lock | head -n 1)
  [ -n "$wl_display" ] || fail "sway made no Wayland socket"
  [ "$backend" = x11 ] || return 0
  # its output's window, the X server's only one, where its keyboard reads
  sway_window=
  for _ in $(seq 100); do
    sway_window=$(xwininfo -display "$host_display" -root -children | awk '$1 ~ /^0x/ {print $1; exit}')
    [ -n "$sway_window" ] && break
    sleep 0.1
  done
  [ -n "$sway_window" ] || fail "no window of sway's on its X server"
}

# The first window of the app, as JSON: rect (its inside on the output),
# fullscreen_mode, app_id.
wl_window() {
  swaymsg -t get_tree | jq -c "[.. | objects | select(.app_id? == \"$1\")][0]"
}

# The pointer of sway's seat: to X,Y of the output, pressed, released.
wl_move() { swaymsg -q seat seat0 cursor set "$1" "$2"; }
wl_click() {
  wl_move "$1" "$2"; sleep 0.1
  swaymsg -q seat seat0 cursor press button1; sleep 0.4
  swaymsg -q seat seat0 cursor release button1; sleep 1.5
}
# A key held for a few frames, as the game samples the keys once a frame,
# typed into the compositor's window on its X server. (A virtual keyboard
# client would do too, but once it has gone SDL 2.26 crashes at the start
# of the next program, until a real key is pressed.)
wl_key() {
  DISPLAY=$host_display xdotool windowfocus --sync "$sway_window" keydown "$1"; sleep 0.2
  DISPLAY=$host_display xdotool keyup "$1"
}
# wl_shot FILE [X,Y WxH]: the compositor's picture of its output, or a part.
wl_shot() {
  if [ $# -ge 2 ]; then
    XDG_RUNTIME_DIR=$wl_runtime WAYLAND_DISPLAY=$wl_display grim -g "$2" "$1"
  else
    XDG_RUNTIME_DIR=$wl_runtime WAYLAND_DISPLAY=$wl_display grim "$1"
  fi
}
