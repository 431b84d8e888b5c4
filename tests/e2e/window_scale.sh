#!/usr/bin/env bash
# The window's scale under a 2560 x 1440 X server: picked by the game (2 on
# sdl12-compat, where the picture at 3x would not fit; 1 on classic SDL 1.2,
# which does not scale) or given with --scale, logged, and the window that
# large. At 2x the mouse reads in the picture's pixels: the sliders, dragged
# at the very edges of a picture pixel, set what they set at 1x.
set -u
game_dir=$1
work=$(mktemp -d /tmp/orbitane-scale-XXXXXX)
fail() { echo "FAIL: $*"; echo "--- log"; cat "$work/log.txt" 2>/dev/null; cat "$work/err.txt" 2>/dev/null; exit 1; }
source "$(dirname "$0")/x_server.sh"

cp -r "$game_dir/." "$work/game"
rm -f "$work/game/settings.dat" "$work/game/images/graphic_settings.dat"
start_x_server 2560x1440
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
cd "$work/game"

# start ARGS...: the game started with them, loaded, its window in win.
start() {
  ./orbitane "$@" > "$work/log.txt" 2>"$work/err.txt" &
  game_pid=$!
  for _ in $(seq 900); do grep -q '^Game loaded$' "$work/log.txt" && break; sleep 0.1; done
  grep -q '^Game loaded$' "$work/log.txt" || fail "never logged Game loaded ($*)"
  win=
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window named Orbitane ($*)"
}
stop() { kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; game_pid=; }
size() { xwininfo -id "$win" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }

# The first start writes the settings; the others skip the splash.
start
grep -q '^SDL: sdl12-compat ' "$work/log.txt" && auto=2 || auto=1
grep -qx "Window scale: $auto" "$work/log.txt" || fail "wanted Window scale: $auto, got: $(grep 'Window scale' "$work/log.txt")"
[ "$(size)" = "$((800 * auto))x$((600 * auto))" ] || fail "the window is $(size) at scale $auto"
stop
sed -i '2s/.*/1/; 5s/.*/1/' settings.dat # fasterloading, nosplash

start --scale 3
if [ "$auto" = 2 ]; then
  grep -qx "Window scale: 3" "$work/log.txt" || fail "--scale 3 gave: $(grep 'Window scale' "$work/log.txt")"
  [ "$(size)" = 2400x1800 ] || fail "the window is $(size) at --scale 3"
else
  grep -qx "Window scale: 1" "$work/log.txt" || fail "classic SDL 1.2 scaled the window"
  grep -q "^Window scale 3 needs sdl12-compat" "$work/log.txt" || fail "the unmet --scale 3 is not logged"
fi
stop

./orbitane --scale 9 > "$work/log.txt" 2> "$work/err.txt"
[ $? -eq 2 ] || fail "--scale 9 did not end with status 2"
grep -q -- "--scale takes a whole number from 1 to 8" "$work/err.txt" || fail "--scale 9 is not explained"

# The settings screen at scale s: the music slider pressed on the right-hand
# edge of picture pixel 402, the sound slider on the left-hand edge of 403,
# then Esc, which writes the settings. Prints the two volumes.
sliders() {
  local s=$1
  start --scale "$s"
  sleep 6 # the menu takes no clicks during its intro
  cp settings.dat "$work/settings.before"
  press() { xdotool mousemove --window "$win" "$1" "$2" mousedown 1; sleep 0.4; xdotool mouseup 1; sleep 1.5; }
  press $((400 * s)) $((275 * s))           # Settings
  press $((402 * s + s - 1)) $((475 * s))   # music
  press $((403 * s)) $((525 * s))           # sound
  # The game samples the keys once a frame: Esc is held for a few frames,
  # in the window (a killed game may have left the focus nowhere).
  xdotool windowfocus "$win"; xdotool keydown Escape; sleep 0.2; xdotool keyup Escape
  # written once the screen has faded out; a loaded machine may take its time
  for _ in $(seq 150); do cmp -s settings.dat "$work/settings.before" || break; sleep 0.1; done
  sleep 0.5
  stop
  echo "sound $(sed -n 32p settings.dat) music $(sed -n 35p settings.dat)"
}
plain=$(sliders 1)
[ "$plain" = "sound 38 music 37" ] || fail "at 1x the sliders set $plain"
if [ "$auto" = 2 ]; then
  scaled=$(sliders 2)
  [ "$scaled" = "$plain" ] || fail "at 2x the sliders set $scaled, at 1x $plain"
fi
echo "PASS"
