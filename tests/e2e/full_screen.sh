#!/usr/bin/env bash
# Full screen under a 2560 x 1440 X server with a window manager (openbox),
# as on a desktop: the display keeps its mode, the game covers it (on
# sdl12-compat the picture scaled by 2.4 with black bars beside it; classic
# SDL 1.2 shows it unscaled in the middle), the buttons answer where they
# are shown, and switching full screen off in the settings gives back the
# window at its scale, and on again covers the desktop again.
set -u
game_dir=$1
work=$(mktemp -d /tmp/orbitane-full-XXXXXX)
wm_pid=
fail() { echo "FAIL: $*"; echo "--- log"; cat "$work/log.txt" 2>/dev/null; exit 1; }
source "$(dirname "$0")/x_server.sh"
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; cleanup' EXIT

cp -r "$game_dir/." "$work/game"
rm -f "$work/game/settings.dat" "$work/game/images/graphic_settings.dat"
start_x_server 2560x1440
openbox >/dev/null 2>&1 &
wm_pid=$!
# ready once it has put up its check window
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
cd "$work/game"

start() {
  ./orbitane > "$work/log.txt" 2>"$work/err.txt" &
  game_pid=$!
  for _ in $(seq 900); do grep -q '^Game loaded$' "$work/log.txt" && break; sleep 0.1; done
  grep -q '^Game loaded$' "$work/log.txt" || fail "never logged Game loaded"
}
screen_size() { xdpyinfo | awk '/dimensions:/ {print $2}'; }
# Whether a mapped window (the game's, its frame, or classic SDL 1.2's own
# full screen window over the desktop) covers the whole desktop.
covered() {
  local id
  for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'); do
    xwininfo -id "$id" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
      /Width:/ {w = $2} /Height:/ {h = $2} /Map State:/ {m = $3}
      END {exit !(m == "IsViewable" && x == 0 && y == 0 && w == 2560 && h == 1440)}' && return 0
  done
  return 1
}
# press X Y: a press at picture pixel (X, Y), wherever the picture is shown.
press() {
  xdotool mousemove $((ox + X_SCALE_NUM * $1 / X_SCALE_DEN)) $((oy + X_SCALE_NUM * $2 / X_SCALE_DEN)) mousedown 1
  sleep 0.4; xdotool mouseup 1; sleep 1.5
}

start
kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=
sed -i '2s/.*/1/; 5s/.*/1/; 23s/.*/1/' settings.dat # fasterloading, nosplash, fullscreen
start
# The window manager maps the full screen window in its own time.
for _ in $(seq 150); do covered && break; sleep 0.1; done
[ "$(screen_size)" = 2560x1440 ] || fail "the display changed its mode to $(screen_size)"
covered || fail "full screen does not cover the desktop"
if grep -q '^SDL: sdl12-compat ' "$work/log.txt"; then
  X_SCALE_NUM=12 X_SCALE_DEN=5 ox=320 oy=0 scale=2 # 1440 / 600 = 2.4, centred
else
  X_SCALE_NUM=1 X_SCALE_DEN=1 ox=880 oy=420 scale=1
fi
sleep 6 # the menu takes no clicks during its intro
press 400 275 # Settings
press 480 125 # full screen: Off
[ "$(screen_size)" = 2560x1440 ] || fail "leaving full screen left the display at $(screen_size)"
covered && fail "still covering the desktop after full screen was switched off"
win=$(xdotool search --name '^Orbitane$' | head -n 1)
size=$(xwininfo -id "$win" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[ "$size" = "$((800 * scale))x$((600 * scale))" ] || fail "back in a window of $size, not at scale $scale"
# Now in the window: its pixels are the picture's times the scale.
X_SCALE_NUM=$scale X_SCALE_DEN=1
ox=$(xwininfo -id "$win" | awk '/Absolute upper-left X:/ {print $4}')
oy=$(xwininfo -id "$win" | awk '/Absolute upper-left Y:/ {print $4}')
press 387 125 # full screen: On
[ "$(screen_size)" = 2560x1440 ] || fail "full screen again changed the display to $(screen_size)"
covered || fail "full screen again does not cover the desktop"
echo "PASS"
