#!/usr/bin/env bash
# An error before the game's window exists shows in a small window of its
# own, which waits for the player; the game then ends with its status.
set -u
game_dir=$1
work=$(mktemp -d /tmp/orbitane-early-XXXXXX)
fail() { echo "FAIL: $*"; cat "$work/log.txt" "$work/err.txt" 2>/dev/null; exit 1; }
source "$(dirname "$0")/x_server.sh"

cp -r "$game_dir/." "$work/game"
start_x_server
cd "$work/game"

# A video driver that does not exist: SDL cannot start, so there is no window.
SDL_VIDEODRIVER=bogus SDL_AUDIODRIVER=dummy ./orbitane > "$work/log.txt" 2>"$work/err.txt" &
game_pid=$!
for _ in $(seq 100); do
  win=$(xdotool search --name '^Orbitane: Error$' 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$win" ] || fail "no error window"
kill -0 "$game_pid" 2>/dev/null || fail "the game did not wait for the box"
grep -q "Couldn't initialize SDL" "$work/err.txt" || fail "the message is not on standard error as well"
xdotool key --window "$win" Return
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "Return did not close the box"
wait "$game_pid"; status=$?
game_pid=
[ "$status" -eq 1 ] || fail "exit status $status"
echo PASS
