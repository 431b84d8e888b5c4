#!/usr/bin/env bash
# The portable game started from another working folder, however it is
# named (its full path, a relative one, a link to it, through PATH): it
# plays from its own folder, saves and clears leftovers there, and leaves
# the working folder as it was. A replay named relative to that folder is
# still found.
#   portable_elsewhere.sh GAME_DIR FIXTURES
set -u
game_dir=$1 fixtures=$2
work=$(mktemp -d /tmp/orbitane-elsewhere-XXXXXX)
game=
trap '[ -n "$game" ] && kill -KILL "$game" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/log.txt" 2>/dev/null; exit 1; }

cp -r "$game_dir/." "$work/game"
rm -rf "$work/game/settings.dat" "$work/game/images/graphic_settings.dat" "$work/game/replays"
rm -f "$work/game"/maps/*/*.dat "$work/game"/maps/*.dat
cp "$fixtures/SimFixture.txt" "$work/game/maps/"
mkdir -p "$work/elsewhere/maps" "$work/bin"
echo "someone's" >"$work/elsewhere/keep.dat.tmp-abc123"
echo "someone's" >"$work/elsewhere/maps/x_hiscores.dat.tmp-abc123"
ln -s "$work/game/orbitane" "$work/bin/orbitane"
listing() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing "$work/elsewhere")
cd "$work/elsewhere" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# play_from NAME COMMAND...: a game of SimFixture, ended by SIGTERM.
play_from() {
  local name=$1
  shift
  echo "left by a kill" >"$work/game/maps/Stages/progress.dat.tmp-K1lled"
  "$@" --map SimFixture >"$work/log.txt" 2>&1 &
  game=$!
  for _ in $(seq 300); do grep -q '^SimFixture loaded' "$work/log.txt" && break; sleep 0.1; done
  grep -q '^SimFixture loaded' "$work/log.txt" || fail "$name: the map was not loaded"
  sleep 0.5
  kill -TERM "$game"
  wait "$game"
  local status=$?
  game=
  [ $status -eq 0 ] || fail "$name: exit $status"
  grep -q 'ERROR' "$work/log.txt" && fail "$name: errors in the log"
  grep -qx 'Removed 1 stale temporary files' "$work/log.txt" || fail "$name: the game's own leftover stayed"
  saved=$(sed -n 's/^Replay saved: //p' "$work/log.txt")
  [ -s "$work/game/$saved" ] || fail "$name: no replay in the game's folder: '$saved'"
  [ "$(listing "$work/elsewhere")" = "$before" ] || fail "$name: the working folder changed:
$(diff <(echo "$before") <(listing "$work/elsewhere"))"
}

play_from "full path" "$work/game/orbitane"
[ -s "$work/game/settings.dat" ] || fail "no settings in the game's folder"
play_from "relative path" ../game/orbitane
play_from "link" "$work/bin/orbitane"
PATH=$work/bin:$PATH play_from "PATH" orbitane

# A replay named relative to where the game was started.
mkdir "$work/other"
cp "$work/game/$saved" "$work/other/mine.replay"
cd "$work/other" || exit 1
timeout 60 "$work/game/orbitane" --replay mine.replay >"$work/log.txt" 2>&1
status=$?
[ $status -eq 0 ] || fail "--replay mine.replay from its folder: exit $status"
grep -q '^Replay ended: map=SimFixture ' "$work/log.txt" || fail "--replay mine.replay: not played"
echo "PASS"
