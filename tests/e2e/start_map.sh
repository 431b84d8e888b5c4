#!/usr/bin/env bash
# The game started with --map in a virtual X server: straight from loading
# into the map's game, and a map that cannot be played shows its box and
# leaves for the main menu.
set -u
game_dir=$1
wmclose=$2
work=$(mktemp -d /tmp/orbitane-e2e-XXXXXX)
fail() { echo "FAIL: $*"; echo "--- log"; cat "$work/log.txt" 2>/dev/null; exit 1; }
source "$(dirname "$0")/x_server.sh"

cp -r "$game_dir/." "$work/game"
rm -f "$work/game/settings.dat" "$work/game/images/graphic_settings.dat"
cd "$work/game" || exit 1

# Without a name nothing starts.
./orbitane --map >"$work/log.txt" 2>"$work/err.txt"
[ $? -eq 2 ] || fail "--map without a name did not exit with 2"
grep -q "orbitane: --map needs the name of a map" "$work/err.txt" || fail "no reason given: $(cat "$work/err.txt")"
[ -s "$work/log.txt" ] && fail "the game started without a map's name"

start_x_server
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

wait_log() { # PATTERN: waits up to 90 s for a log line
    for _ in $(seq 900); do grep -q "$1" "$work/log.txt" && return 0; sleep 0.1; done
    fail "never logged $1"
}
window() { xdotool search --name '^Orbitane$' | head -n 1; }

# A stage, at once: no splash (it logs the load time) and no menu.
./orbitane --map Stage1 >"$work/log.txt" 2>"$work/err.txt" &
game_pid=$!
wait_log '^Stage1 loaded; 2 different spawners$'
order=$(grep -nE '^(Game loaded|Loading map|Stage1 loaded; 2 different spawners)$' "$work/log.txt" | cut -d: -f2 | tr '\n' '|')
[ "$order" = "Game loaded|Loading map|Stage1 loaded; 2 different spawners|" ] || fail "out of order: $order"
grep -q 'milliseconds to load the game' "$work/log.txt" && fail "the splash was shown"
sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
win=$(window)
[ -n "$win" ] || fail "no window named Orbitane"
"$wmclose" "$win"; sleep 2
xdotool key --window "$win" y
for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the quit question did not close the game"
wait "$game_pid"; status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(tail -n 1 "$work/log.txt")" = "Game closed" ] || fail "did not close cleanly"

# A map that is not there: the game's box, then the main menu. Escape
# answers the box, and at the main menu ends the program (in a game it
# would open the esc menu instead).
./orbitane --map NoSuchMap >"$work/log.txt" 2>"$work/err.txt" &
game_pid=$!
wait_log "^ ERROR: Couldn't find map file 'NoSuchMap.txt'$"
sleep 2
win=$(window)
[ -n "$win" ] || fail "no window named Orbitane"
for _ in $(seq 30); do
    sleep 2
    kill -0 "$game_pid" 2>/dev/null || break
    xdotool keydown --window "$win" Escape; sleep 0.3; xdotool keyup --window "$win" Escape
done
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "Escape did not end the program: not at the main menu"
wait "$game_pid"; status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(grep -c '^Loading map$' "$work/log.txt")" -eq 1 ] || fail "the map was tried more than once"
grep -q 'loaded;' "$work/log.txt" && fail "a map was loaded"
[ "$(tail -n 1 "$work/log.txt")" = "Game closed" ] || fail "did not close cleanly"
echo "PASS"
