#!/usr/bin/env bash
# The game as a native Wayland window on sdl12-compat, in a compositor with
# a 2560 x 1440 output: it loads without an X server (and with one beside
# it, still sized for the Wayland output), at scale 2; clicks at the scaled
# places set what they set at 1x, a key answers, full screen covers the
# output in its own mode and gives the window back, the quit question
# answers, and SIGTERM ends it cleanly. The settings screen as the
# compositor shows it is the X picture of it, each pixel two by two.
# Pictures are kept in ORBITANE_WAYLAND_PICTURES if that names a folder.
set -u
if [ "${ORBITANE_EXPECT_SDL:-}" = classic ]; then
  echo "classic SDL 1.2 has no Wayland driver: this pass has nothing to test"
  exit 77
fi
game_dir=$1
compat_dir=$2
picture=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/orbitane-wayland-XXXXXX)
x_pid=
fail() {
  echo "FAIL: $*"; echo "--- log"; cat "$work/log.txt" 2>/dev/null; cat "$work/err.txt" 2>/dev/null
  exit 1
}
source "$here/x_server.sh"
source "$here/wayland_server.sh"
trap '[ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null; [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null; cleanup' EXIT

cp -r "$game_dir/." "$work/game"
rm -f "$work/game/settings.dat" "$work/game/images/graphic_settings.dat"
# An X server beside the compositor, smaller and at 60 Hz: the X picture,
# and a DISPLAY that must not size the Wayland window nor set its rate.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/x_display" >/dev/null 2>&1 &
x_pid=$!
for _ in $(seq 300); do [ "$(wc -l <"$work/x_display")" -ge 1 ] && break; sleep 0.1; done
x_display=:$(head -n 1 "$work/x_display")
for _ in $(seq 600); do xdpyinfo -display "$x_display" >/dev/null 2>&1 && break; sleep 0.1; done
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
cd "$work/game"

loaded() {
  for _ in $(seq 900); do grep -q '^Game loaded$' "$work/log.txt" && break; sleep 0.1; done
  grep -q '^Game loaded$' "$work/log.txt" || fail "never logged Game loaded ($1)"
}
# wayland [VAR=VALUE...]: the game as a Wayland client, loaded, its window's
# place and size in wx, wy, ww, wh.
wayland() {
  env "$@" XDG_RUNTIME_DIR="$wl_runtime" WAYLAND_DISPLAY="$wl_display" SDL_VIDEODRIVER=wayland \
    LD_LIBRARY_PATH="$compat_dir" ./orbitane >"$work/log.txt" 2>"$work/err.txt" &
  game_pid=$!
  loaded "Wayland $*"
  local rect=
  for _ in $(seq 100); do
    rect=$(wl_window "$app_id" | jq -r 'select(. != null and .rect.width > 0) | "\(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"')
    [ -n "$rect" ] && break
    sleep 0.1
  done
  [ -n "$rect" ] || fail "no window of app $app_id in the compositor"
  read -r wx wy ww wh <<<"$rect"
}
stop() { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; game_pid=; }
volumes() { echo "sound $(sed -n 32p settings.dat) music $(sed -n 35p settings.dat)"; }
# Esc held in the settings screen, then the settings written anew on
# leaving (the file replaced: full screen may have written the same).
leave_settings() {
  local before
  before=$(stat -c %i settings.dat)
  "$@" Escape
  for _ in $(seq 150); do [ "$(stat -c %i settings.dat)" != "$before" ] && break; sleep 0.1; done
  [ "$(stat -c %i settings.dat)" != "$before" ] || fail "leaving the settings wrote nothing"
  sleep 0.5
}
# A desktop matches the window to the menu entry by its app id.
app_id=$(sed -n 's/^StartupWMClass=//p' "$here/../../dist/orbitane.desktop.in")

# The scale and the rate from the Wayland output, with X or without: the
# headless output tells its rate (the X11 back end's tells none).
start_compositor headless 2560x1440 75
for display in "" "$x_display"; do
  wayland ${display:+DISPLAY=$display}
  grep -q '^SDL: sdl12-compat ' "$work/log.txt" || fail "not on sdl12-compat: $(grep '^SDL: ' "$work/log.txt")"
  grep -qx 'Window scale: 2' "$work/log.txt" || fail "DISPLAY '$display': $(grep 'Window scale' "$work/log.txt")"
  grep -qx 'Refresh rate: 75 Hz' "$work/log.txt" || fail "DISPLAY '$display': $(grep 'Refresh rate' "$work/log.txt")"
  [ "${ww}x$wh" = 1600x1200 ] || fail "DISPLAY '$display': the window is ${ww}x$wh at scale 2"
  stop
done
sed -i '2s/.*/1/; 5s/.*/1/' settings.dat # fasterloading, nosplash
start_compositor x11 2560x1440 60
# Without X the rate the output does not tell counts as 60 Hz.
wayland
grep -qx 'Refresh rate: 60 Hz' "$work/log.txt" || fail "without X: $(grep 'Refresh rate' "$work/log.txt")"
stop

# picture_clicks CLICK S MOVE: the settings screen opened, the music slider
# pressed on the right-hand edge of picture pixel 402 and the sound slider
# on the left-hand edge of 403, with CLICK X Y at scale S, and the pointer
# left at 760,580 with MOVE X Y.
picture_clicks() {
  local click=$1 s=$2
  sleep 6 # the menu takes no clicks during its intro
  "$click" $((400 * s)) $((275 * s))
  "$click" $((402 * s + s - 1)) $((475 * s))
  "$click" $((403 * s)) $((525 * s))
  "$3" $((760 * s)) $((580 * s))
  sleep 1
}

# The same on X at 1x, for the picture and the volumes.
DISPLAY=$x_display LD_LIBRARY_PATH="$compat_dir" ./orbitane >"$work/log.txt" 2>"$work/err.txt" &
game_pid=$!
loaded X
grep -qx 'Window scale: 1' "$work/log.txt" || fail "under 1024 x 768 X: $(grep 'Window scale' "$work/log.txt")"
win=$(DISPLAY=$x_display xdotool search --name '^Orbitane$' | head -n 1)
[ -n "$win" ] || fail "no X window named Orbitane"
x_click() {
  DISPLAY=$x_display xdotool mousemove --window "$win" "$1" "$2" mousedown 1; sleep 0.4
  DISPLAY=$x_display xdotool mouseup 1; sleep 1.5
}
x_move() { DISPLAY=$x_display xdotool mousemove --window "$win" "$1" "$2"; }
x_key() { DISPLAY=$x_display xdotool windowfocus "$win" keydown "$1"; sleep 0.2; DISPLAY=$x_display xdotool keyup "$1"; }
picture_clicks x_click 1 x_move
DISPLAY=$x_display "$picture" grab "$win" "$work/x_settings.png" || fail "could not read the X window"
leave_settings x_key
on_x=$(volumes)
stop

# With X beside it: still sized for the Wayland output.
wayland DISPLAY="$x_display"
grep -qx 'Window scale: 2' "$work/log.txt" || fail "with DISPLAY set: $(grep 'Window scale' "$work/log.txt")"
[ "${ww}x$wh" = 1600x1200 ] || fail "with DISPLAY set the window is ${ww}x$wh"
at() { "$1" $((wx + $2)) $((wy + $3)); }
wl_window_click() { at wl_click "$@"; }
wl_window_move() { at wl_move "$@"; }
picture_clicks wl_window_click 2 wl_window_move
wl_shot "$work/wl_settings.png" "$wx,$wy ${ww}x$wh" || fail "grim could not take the window"
wl_shot "$work/wl_output.png"
diff=$("$picture" same "$work/x_settings.png" "$work/wl_settings.png" 2) ||
  fail "the settings screen on Wayland is not the X picture at 2x: $diff"

# Full screen (the button on the right of its row): the whole output, in
# the output's own mode; the picture scaled by 2.4 and centred.
mode() { swaymsg -t get_outputs | jq -r '.[0].current_mode | "\(.width)x\(.height)"'; }
# window_becomes STATE: the window's "fullscreen_mode x,y WxH" within 10 s.
window_state() { wl_window "$app_id" | jq -r '"\(.fullscreen_mode) \(.rect.x),\(.rect.y) \(.rect.width)x\(.rect.height)"'; }
window_becomes() {
  for _ in $(seq 100); do [ "$(window_state)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
wl_window_click $((387 * 2)) $((125 * 2))
window_becomes "1 0,0 2560x1440" || fail "full screen is $(window_state)"
[ "$(mode)" = 2560x1440 ] || fail "full screen changed the output's mode to $(mode)"
sleep 1
wl_shot "$work/wl_full_screen.png"
wl_click $((320 + 12 * 480 / 5)) $((12 * 125 / 5)) # Off, where full screen shows it
window_becomes "0 $wx,$wy 1600x1200" || fail "back from full screen: $(window_state)"
[ "$(mode)" = 2560x1440 ] || fail "leaving full screen left the output at $(mode)"
leave_settings wl_key
[ "$(volumes)" = "$on_x" ] || fail "on Wayland at 2x the sliders set $(volumes), on X at 1x $on_x"
if [ -n "${ORBITANE_WAYLAND_PICTURES:-}" ]; then
  cp "$work/x_settings.png" "$work/wl_settings.png" "$work/wl_output.png" "$work/wl_full_screen.png" \
    "$ORBITANE_WAYLAND_PICTURES/"
fi

# The compositor's close: the question, No keeps the game, Yes ends it.
swaymsg -q "[app_id=\"$app_id\"] kill"; sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "the close request ended the game without its question"
wl_key n; sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "No did not keep the game running"
swaymsg -q "[app_id=\"$app_id\"] kill"; sleep 2
wl_key y
# ends_cleanly WHAT: exit status 0 and the closing lines.
ends_cleanly() {
  for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1 did not end the game"
  wait "$game_pid"; local status=$?
  game_pid=
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
  [ "$(tail -n 2 "$work/log.txt" | tr '\n' '|')" = "Closing game|Game closed|" ] || fail "$1: not the closing lines"
}
ends_cleanly Yes

wayland
sleep 1
kill -TERM "$game_pid"
ends_cleanly SIGTERM
echo "PASS"
