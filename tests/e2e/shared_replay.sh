#!/usr/bin/env bash
# A custom map's run from play to a friend's machine: played in the window
# until its time runs out, found on the Replays screen, watched there and
# kept; then the kept file, in another player's folder that lacks the map,
# opened as a file manager opens it and checked in orbitane-sim. Both give
# the result the game logged, and that folder's maps stay as they were.
set -u
game_dir=$1
work=$(mktemp -d /tmp/orbitane-shared-XXXXXX)
fail() { echo "FAIL: $*"; for f in "$work"/*.txt; do echo "--- $f"; cat "$f"; done; exit 1; }
source "$(dirname "$0")/x_server.sh"

# fresh NAME: a copy of the game as a new player has it.
fresh() {
  cp -r "$game_dir/." "$work/$1"
  rm -rf "$work/$1/settings.dat" "$work/$1/images/graphic_settings.dat" "$work/$1/replays"
  rm -f "$work/$1"/maps/*/*.dat "$work/$1"/maps/*.dat "$work/$1"/maps/*.txt
}
fresh player
fresh friend
# Two seconds of big, frail enemies, then the time is up: won once they
# are shot or gone by, lives to spare.
printf 'time\t\t2\nlives\t\t9\ndamage\t\t1\naccuracy\t1\nspeed\t\t1\nhoming\t\t0\nlevel\t\t-1\n\nDrifters\nstart\t\t0\nend\t\t1\nrate\t\t0.5\nraterandom\t0\nminrate\t\t0.5\nprogress\t0\n\ntype\t\t0\nvalue\t\t1\nspeed\t\t1.5\nspeedrandom\t0\nsize\t\t4\nhealth\t\t1\nend\n' \
  >"$work/player/maps/Brief.txt"

start_x_server
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

# wait_log LOG PATTERN: up to 30 s for a line; an error line ends the wait.
wait_log() {
  for _ in $(seq 300); do
    grep -q "$2" "$1" && return 0
    grep -q '^ ERROR' "$1" && fail "an error instead of $2"
    sleep 0.1
  done
  fail "never logged $2"
}
# start_game LOG ARGS...: the game started from the working folder, its window found.
start_game() {
  local log=$1
  shift
  "$@" >"$log" 2>>"$work/err.txt" &
  game_pid=$!
  wait_log "$log" '^Game loaded$'
  win=
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window named Orbitane"
}
# wait_end: up to 30 s for the game to end; its exit status in status.
wait_end() {
  for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
  wait "$game_pid"
  status=$?
  game_pid=
}
# The game samples keys and the button once a frame: hold them for a few frames.
key() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep "${2:-1}"; }
press() { xdotool mousemove --window "$win" "$1" "$2" mousedown 1; sleep 0.15; xdotool mouseup 1; sleep "${3:-1}"; }

# 1. Played: the button held over the field until the time is up, then
# the statistics and on to the main menu.
cd "$work/player" || exit 1
start_game "$work/play.txt" ./orbitane --map Brief
wait_log "$work/play.txt" '^Brief loaded'
xdotool mousemove --window "$win" 300 200 mousedown 1
for step in $(seq 150); do
  grep -q '^Game ended: ' "$work/play.txt" && break
  xdotool mousemove --window "$win" $((150 + (37 * step) % 400)) $((250 + (23 * step) % 150))
  sleep 0.2
done
xdotool mouseup 1
wait_log "$work/play.txt" '^Replay saved: '
ended=$(sed -n 's/^Game ended: //p' "$work/play.txt")
case " $ended" in *" outcome=won "*) ;; *) fail "the game did not end by its time: $ended" ;; esac
file=$(sed -n 's/^Replay saved: //p' "$work/play.txt")
[ -f "$file" ] || fail "no replay at '$file'"
sleep 2
key Return 0

# 2. The Replays screen, from the main menu's corner once its intro is over:
# the run is the list's first row, chosen and watched at eight times the
# speed; back on the list, kept.
sleep 5
press 725 575 1.5
press 200 125 0.5
press 250 525 0
wait_log "$work/play.txt" "^Playing replay $file\$"
key 8 0
wait_log "$work/play.txt" '^Replay ended: '
grep -qxF "Replay ended: $ended (as recorded)" "$work/play.txt" || fail "the watched run ended otherwise"
sleep 1
press 400 525 0
wait_log "$work/play.txt" '^Replay kept: '
kept=$(sed -n 's/^Replay kept: //p' "$work/play.txt")
case $kept in replays/kept/*_Brief.replay) ;; *) fail "kept elsewhere: $kept" ;; esac
[ -f "$kept" ] || fail "no kept file at '$kept'"
[ -e "$file" ] && fail "the kept run is still among those that rotate"
kill -TERM "$game_pid"
wait_end
[ "$status" -eq 0 ] || fail "exit status $status"
cp "$kept" "$work/downloads.replay"

# 3. The friend: no such map, a double click's command from another folder.
cd "$work" || exit 1
maps_before=$(cd friend && find maps | sort)
start_game "$work/friend.txt" "$work/friend/orbitane" downloads.replay
wait_log "$work/friend.txt" "^Playing replay $work/downloads.replay\$"
key 8 0
wait_end
[ "$status" -eq 0 ] || fail "watching exited $status"
grep -qxF "Replay ended: $ended (as recorded)" "$work/friend.txt" || fail "the friend's viewer ended otherwise"

# 4. And checked without a window.
result=$("$work/friend/orbitane-sim" --replay "$work/downloads.replay" 2>"$work/sim.txt") ||
  fail "orbitane-sim --replay exited otherwise: $result"
[ "$(sed 's/ fps=[0-9]*$//' <<<"$result")" = "RESULT $ended" ] || fail "checked '$result', played '$ended'"
[ "$(cd friend && find maps | sort)" = "$maps_before" ] || fail "the friend's maps changed"
[ -z "$(find friend -name "Brief*")" ] || fail "the map was written into the friend's folder: $(find friend -name "Brief*")"
echo "played:  Game ended: $ended"
echo "listed:  $(grep "^Replay ended: " "$work/play.txt")"
echo "opened:  $(grep "^Replay ended: " "$work/friend.txt")"
echo "checked: $result"
echo "PASS"
