#!/usr/bin/env bash
# Start-up failures that can be provoked from outside: each is reported with
# its message and ends the program with its exit status. Without a display,
# so that no box waits for an answer.
set -u
game_dir=$1
work=$(mktemp -d /tmp/orbitane-start-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$game_dir/." "$work/game"
cd "$work/game"
status=0

check() { # name, expected status, expected log text, env...
  local name=$1 want=$2 text=$3; shift 3
  env -u DISPLAY "$@" timeout 60 ./orbitane > "$work/out.txt" 2> "$work/err.txt"
  local got=$?
  if [ "$got" -ne "$want" ]; then echo "FAIL $name: exit $got, wanted $want"; status=1; fi
  if ! grep -qF -- "$text" "$work/out.txt"; then echo "FAIL $name: log lacks '$text'"; cat "$work/out.txt"; status=1; fi
  if [ "$(head -n 1 "$work/out.txt")" != "Game started" ]; then echo "FAIL $name: first line"; status=1; fi
}

check "SDL initialisation" 1 " ERROR: Couldn't initialize SDL: " SDL_VIDEODRIVER=bogus SDL_AUDIODRIVER=dummy
check "audio device" 1 " ERROR: Couldn't initialize SDL_Mixer: " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=bogus
# The box says why: the library's reason follows the colon.
grep -qE "^ ERROR: Couldn't initialize SDL_Mixer: [^ ]" "$work/out.txt" || {
  echo "FAIL audio device: no reason after the colon"; cat "$work/out.txt"; status=1; }

[ $status -eq 0 ] && echo PASS
exit $status
