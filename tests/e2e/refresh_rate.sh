#!/usr/bin/env bash
# The display's refresh rate under a real X server: Xvfb's modes have no
# timings, so the game counts 60 Hz, and no flip waits for a refresh it
# does not have; --refresh N is taken instead, and a bad N ends the game
# with a line on standard error and status 2.
set -u
game_dir=$1
work=$(mktemp -d /tmp/orbitane-refresh-XXXXXX)
fail() { echo "FAIL: $*"; echo "--- log"; cat "$work/log.txt" 2>/dev/null; cat "$work/err.txt" 2>/dev/null; exit 1; }
source "$(dirname "$0")/x_server.sh"

cp -r "$game_dir/." "$work/game"
rm -f "$work/game/settings.dat" "$work/game/images/graphic_settings.dat"
start_x_server 1280x1024
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
cd "$work/game"

# rate ARGS...: the rate line the game logs when started with them.
rate() {
  ./orbitane "$@" > "$work/log.txt" 2>"$work/err.txt" &
  game_pid=$!
  for _ in $(seq 900); do grep -q '^Game loaded$' "$work/log.txt" && break; sleep 0.1; done
  grep -q '^Game loaded$' "$work/log.txt" || fail "never logged Game loaded ($*)"
  kill -9 "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; game_pid=
  grep '^Refresh rate' "$work/log.txt"
}

got=$(rate)
[ "$got" = "Refresh rate: 60 Hz" ] || fail "under Xvfb: '$got'"
got=$(rate --refresh 144)
[ "$got" = "Refresh rate: 144 Hz" ] || fail "with --refresh 144: '$got'"

for bad in 0 -60 abc 100000; do
  ./orbitane --refresh "$bad" > "$work/log.txt" 2> "$work/err.txt"
  [ $? -eq 2 ] || fail "--refresh $bad did not end with status 2"
  [ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "--refresh $bad: not one line"
  grep -q -- "^orbitane: --refresh takes the display's rate in Hz, a whole number from 24 to 1000, not '$bad'$" "$work/err.txt" \
    || fail "--refresh $bad is not explained"
  [ ! -s "$work/log.txt" ] || fail "--refresh $bad started the game"
done
echo "PASS"
