#!/usr/bin/env bash
# A stage played in the real window with real X input and left through the
# pause menu: the replay it saves replays in orbitane-sim to the result the
# game logged, and in the window (at eight times the speed) to the same end.
# A game ended by SIGTERM is saved too, and a damaged replay is refused
# with an error box.
set -u
game_dir=$1
work=$(mktemp -d /tmp/orbitane-replay-XXXXXX)
fail() { echo "FAIL: $*"; for f in "$work"/*.txt; do echo "--- $f"; cat "$f"; done; exit 1; }
source "$(dirname "$0")/x_server.sh"

cp -r "$game_dir/." "$work/game"
rm -rf "$work/game/settings.dat" "$work/game/images/graphic_settings.dat" "$work/game/replays"
rm -f "$work/game"/maps/*/*.dat "$work/game"/maps/*.dat

start_x_server
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
cd "$work/game"

# start_game LOG [ARGS]: the game started, loaded and its window found.
start_game() {
  local log=$1
  shift
  ./orbitane "$@" >"$log" 2>>"$work/err.txt" &
  game_pid=$!
  for _ in $(seq 900); do grep -q '^Game loaded$' "$log" && break; sleep 0.1; done
  grep -q '^Game loaded$' "$log" || fail "never logged Game loaded"
  win=
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window named Orbitane"
}
# wait_end: waits for the game to end; its exit status in status.
wait_end() {
  for _ in $(seq 900); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
  wait "$game_pid"
  status=$?
  game_pid=
}
# The game samples keys and the button once a frame: hold them for a few frames.
key() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep "${2:-1}"; }
press() { xdotool mousemove --window "$win" "$1" "$2" mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 1.5; }
to_stage1() {
  sleep 4.5 # the menu takes no clicks during its intro
  press 400 175 # New game
  press 400 275 # Stages
  press 150 200 # Stage 1
  press 400 525 # Play
  sleep 1
}
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }

# Settings made once, then no splash and no loading bar.
start_game "$work/first.txt"
kill -TERM "$game_pid"
wait_end
sed -i '2s/.*/1/; 5s/.*/1/' settings.dat

# 1. Played: moves, shots and a pause menu, then the main menu from it.
start_game "$work/log.txt"
to_stage1
grep -q 'Stage1 loaded' "$work/log.txt" || fail "the stage did not start"
for step in $(seq 24); do
  xdotool mousemove --window "$win" $((260 + 11 * step)) $((120 + (step % 5) * 35)) mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 0.1
done
key Escape 1.5
key Return 3
ended=$(sed -n 's/^Game ended: //p' "$work/log.txt")
[ -n "$ended" ] || fail "no 'Game ended' line"
[ "$(field outcome " $ended")" = quit ] || fail "the game did not end by the pause menu: $ended"
file=$(sed -n 's/^Replay saved: //p' "$work/log.txt")
[ -f "$file" ] || fail "no replay at '$file'"
case $file in replays/*_Stage1.replay) ;; *) fail "replay not named by date and map: $file" ;; esac
kill -TERM "$game_pid"
wait_end
[ "$status" -eq 0 ] || fail "exit status $status"

# 2. Checked: the same result, the score the game logged.
result=$(./orbitane-sim --replay "$file" 2>"$work/sim.txt")
[ $? -eq 0 ] || fail "orbitane-sim --replay exited otherwise: $result"
[ "$(sed 's/ fps=[0-9]*$//' <<<"$result")" = "RESULT $ended" ] || fail "replayed '$result', played '$ended'"

# 3. Watched in the window, at eight times the speed.
start_game "$work/watch.txt" --replay "$file"
for _ in $(seq 100); do grep -qx "Playing replay $file" "$work/watch.txt" && break; sleep 0.1; done
grep -qx "Playing replay $file" "$work/watch.txt" || fail "no 'Playing replay' line"
key 8 0
wait_end
[ "$status" -eq 0 ] || fail "watching exited $status"
grep -qx "Replay ended: $ended (as recorded)" "$work/watch.txt" || fail "the watched game ended otherwise"

# 4. A game ended by SIGTERM is saved.
start_game "$work/term.txt" --map Stage1
for _ in $(seq 100); do grep -q 'Stage1 loaded' "$work/term.txt" && break; sleep 0.1; done
sleep 1
kill -TERM "$game_pid"
wait_end
[ "$status" -eq 0 ] || fail "SIGTERM in a game: exit status $status"
termfile=$(sed -n 's/^Replay saved: //p' "$work/term.txt")
[ -f "$termfile" ] || fail "no replay of the game ended by SIGTERM"
./orbitane-sim --replay "$termfile" >/dev/null 2>&1 || fail "the replay of the game ended by SIGTERM does not replay"

# 5. A damaged replay: the error box, answered, and exit status 2.
head -c 30 "$file" >"$work/cut.replay"
start_game "$work/cut.txt" --replay "$work/cut.replay"
sleep 1
key Return 0
wait_end
[ "$status" -eq 2 ] || fail "a damaged replay exited $status"
grep -qx ' ERROR: This replay cannot be played: truncated' "$work/cut.txt" || fail "no error line for the damaged replay"
echo "PASS"
