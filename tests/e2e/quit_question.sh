#!/usr/bin/env bash
# Starts the game in a virtual X server, waits until it has loaded, asks the
# window to close, answers the quit question and checks how it ends.
set -u
game_dir=$1
wmclose=$2
work=$(mktemp -d /tmp/orbitane-e2e-XXXXXX)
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
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"

win=$(xdotool search --name '^Orbitane$' | head -n 1)
[ -n "$win" ] || fail "no window named Orbitane"

# First request: answered No, the game goes on. The waits are generous
# because a loaded machine may take a while to show the box.
"$wmclose" "$win"; sleep 2
xdotool key --window "$win" n; sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "No did not keep the game running"
grep -q 'Closing game' "$work/log.txt" && fail "closed after No"

# Second request: answered Yes.
"$wmclose" "$win"; sleep 2
xdotool key --window "$win" y
for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "Yes did not close the game"
wait "$game_pid"; status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit status $status"

mapfile -t lines < "$work/log.txt"
n=${#lines[@]}
[ "${lines[0]}" = "Game started" ] || fail "first line is not Game started"
[ "${lines[n-1]}" = "Game closed" ] || fail "last line is not Game closed"
[ "${lines[n-2]}" = "Closing game" ] || fail "Closing game is not the second-to-last line"
[ "${lines[n-3]}" = "" ] || fail "no empty line before Closing game"
order=$(grep -nE '^(Game started|SDL Initialized|Loading game|Game loaded)$' "$work/log.txt" | cut -d: -f2 | tr '\n' '|')
[ "$order" = "Game started|SDL Initialized|Loading game|Game loaded|" ] || fail "start-up lines out of order: $order"
# The library it ran on, named in the log: the one this run was meant for.
grep -qE '^SDL: (classic|sdl12-compat) 1\.2\.[0-9]+$' "$work/log.txt" || fail "the log does not name the SDL library"
if [ -n "${ORBITANE_EXPECT_SDL:-}" ]; then
  grep -q "^SDL: $ORBITANE_EXPECT_SDL 1\.2\." "$work/log.txt" || fail "not on $ORBITANE_EXPECT_SDL: $(grep '^SDL: ' "$work/log.txt")"
fi
echo "PASS"
