#!/usr/bin/env bash
# Two copies of the game on one folder. One records games on a slow disk
# (every fsync of a file takes a second more): the simulator a few times, then
# the game itself, ended by SIGTERM. The other is started again and again
# meanwhile, and each start clears what a killed copy left. Every save of
# the first must arrive, and a real leftover must still go.
#   two_copies.sh GAME_DIR FIXTURES SLOW_FSYNC_LIBRARY
set -u
game_dir=$1 fixtures=$2 slow=$3
work=$(mktemp -d /tmp/orbitane-two-copies-XXXXXX)
writer=
trap '[ -n "$writer" ] && kill "$writer" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$game_dir/." "$work/game"
rm -rf "$work/game/settings.dat" "$work/game/images/graphic_settings.dat" "$work/game/replays"
rm -f "$work/game"/maps/*/*.dat "$work/game"/maps/*.dat
cp "$fixtures/SimFixture.txt" "$work/game/maps/"
mkdir "$work/game/replays"
cd "$work/game" || exit 1
# What a copy killed in the middle of a save leaves behind.
echo "half a save" >maps/Stages/progress.dat.tmp-K1lled

export SDL_AUDIODRIVER=dummy
saves=5
(
  export LD_PRELOAD=$slow SLOW_FSYNC_MS=1000
  for i in $(seq $saves); do
    ./orbitane-sim --map SimFixture --seed "$i" --max-frames 200 --record "replays/sim$i.replay" \
      >/dev/null 2>"$work/sim$i.err"
  done
  SDL_VIDEODRIVER=dummy ./orbitane --map SimFixture >"$work/game.log" 2>&1 &
  game=$!
  for _ in $(seq 300); do grep -q '^SimFixture loaded' "$work/game.log" && break; sleep 0.1; done
  sleep 1
  kill -TERM "$game"
  wait "$game"
  echo $? >"$work/game.rc"
) &
writer=$!

starts=0
while kill -0 "$writer" 2>/dev/null; do
  env -u DISPLAY SDL_VIDEODRIVER=bogus ./orbitane >>"$work/starts.log" 2>/dev/null
  starts=$((starts + 1))
done
wait "$writer"
writer=

[ "$starts" -ge 10 ] || fail "only $starts starts of the second copy"
lost=0
for i in $(seq $saves); do
  if ! grep -qx "Replay saved: $work/game/replays/sim$i.replay" "$work/sim$i.err" || [ ! -s "replays/sim$i.replay" ]; then
    echo "lost: replays/sim$i.replay: $(grep -i 'not saved' "$work/sim$i.err")"
    lost=$((lost + 1))
  fi
done
[ "$(cat "$work/game.rc" 2>/dev/null)" = 0 ] || { echo "the game exited $(cat "$work/game.rc" 2>/dev/null)"; lost=$((lost + 1)); }
saved=$(sed -n 's/^Replay saved: //p' "$work/game.log")
if [ -z "$saved" ] || [ ! -s "$saved" ] || grep -q 'ERROR' "$work/game.log"; then
  echo "lost: the game's replay: $(grep ERROR "$work/game.log")"
  lost=$((lost + 1))
fi
removals=$(grep -c '^Removed 1 stale temporary files$' "$work/starts.log")
[ $lost -eq 0 ] || fail "$lost of $((saves + 1)) saves lost while the second copy started $starts times" \
  "and removed $removals files"
# The leftover, and nothing else.
[ "$removals" -eq 1 ] || fail "$removals removals: $(grep Removed "$work/starts.log")"
[ -e maps/Stages/progress.dat.tmp-K1lled ] && fail "the leftover is still there"
ls replays/*.tmp-* 2>/dev/null && fail "temporary files left"
echo "PASS: $((saves + 1)) saves, $starts starts of the second copy"
