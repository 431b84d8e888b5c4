#!/usr/bin/env bash
# The game's log (standard output) on a pipe whose reader has gone, as in
# orbitane | head -1: every log line is a failed write, and the game plays
# on, is ended by SIGTERM and saves its replay and settings all the same.
#   closed_pipe.sh GAME_DIR FIXTURES
set -u
game_dir=$1 fixtures=$2
work=$(mktemp -d /tmp/orbitane-closed-pipe-XXXXXX)
game=
trap '[ -n "$game" ] && kill -KILL "$game" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/err.txt" 2>/dev/null; exit 1; }

cp -r "$game_dir/." "$work/game"
rm -rf "$work/game/settings.dat" "$work/game/images/graphic_settings.dat" "$work/game/replays"
rm -f "$work/game"/maps/*/*.dat "$work/game"/maps/*.dat
cp "$fixtures/SimFixture.txt" "$work/game/maps/"
cd "$work/game" || exit 1

# Fd 3: the writing end of a pipe whose reading end is closed for good.
mkfifo "$work/fifo"
(exec 9<"$work/fifo") &
exec 3>"$work/fifo"
wait $!

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./orbitane --map SimFixture >&3 2>"$work/err.txt" &
game=$!
exec 3>&-
# Loading writes the settings; the game starts right after.
for _ in $(seq 300); do
  [ -s settings.dat ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
sleep 1.5
kill -TERM "$game" 2>/dev/null
wait "$game"
status=$?
game=
[ $status -eq 0 ] || fail "the game exited $status"
[ -s settings.dat ] || fail "no settings saved"
replays=(replays/*_SimFixture.replay)
[ -s "${replays[0]}" ] || fail "no replay saved"
./orbitane-sim --replay "${replays[0]}" >"$work/result.txt" 2>"$work/sim.txt" || fail "the replay does not play: $(cat "$work/sim.txt")"
grep -q '^RESULT map=SimFixture outcome=quit ' "$work/result.txt" || fail "replayed: $(cat "$work/result.txt")"
echo "PASS"
