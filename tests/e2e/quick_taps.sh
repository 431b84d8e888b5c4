#!/usr/bin/env bash
# Clicks and key taps whose press and release come within one frame, as a
# touchpad's tap-to-click makes them, through the real X server: each step
# must take effect, or the game ends too early or never.
#   main menu --click Settings--> settings --Esc--> main menu --Enter-->
#   new-game menu --click Back--> main menu --Esc--> closes
set -u
game_dir=$1
work=$(mktemp -d /tmp/orbitane-taps-XXXXXX)
fail() { echo "FAIL: $*"; echo "--- log"; cat "$work/log.txt" 2>/dev/null; exit 1; }
source "$(dirname "$0")/x_server.sh"

cp -r "$game_dir/." "$work/game"
rm -f "$work/game/settings.dat" "$work/game/images/graphic_settings.dat"

start_x_server
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

cd "$work/game"
./orbitane > "$work/log.txt" 2>"$work/err.txt" &
game_pid=$!

for _ in $(seq 900); do grep -q '^Game loaded$' "$work/log.txt" && break; sleep 0.1; done
grep -q '^Game loaded$' "$work/log.txt" || fail "never logged Game loaded"
win=$(xdotool search --name '^Orbitane$' | head -n 1)
[ -n "$win" ] || fail "no window named Orbitane"
# The pointer in the window gives it the keyboard (no window manager). The
# splash and the main menu's intro run out by themselves.
xdotool mousemove --window "$win" 600 120
sleep 12

running() { kill -0 "$game_pid" 2>/dev/null; }
# Press and release in one request: far less than a 25 ms frame apart.
click() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.3; xdotool mousedown 1 mouseup 1; sleep 2; }
tap() { xdotool keydown "$1" keyup "$1"; sleep 2; }

click 400 275
running || fail "ended after the click on Settings"
tap Escape
running || fail "ended after Esc in the settings (the click on Settings was lost)"
tap Return
running || fail "ended after Enter in the main menu"
click 75 575
running || fail "ended after the click on Back"
tap Escape
for _ in $(seq 300); do running || break; sleep 0.1; done
running && fail "still running after Esc in the main menu: a tap or a click was lost"
wait "$game_pid"; status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q '^Closing game$' "$work/log.txt" || fail "no Closing game"
echo "PASS"
