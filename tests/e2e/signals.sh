#!/usr/bin/env bash
# SIGTERM, SIGHUP (alone and after SIGTERM, as a logout sends them) and
# SIGINT end the game at once and cleanly: no quit question, the closing log
# lines, exit status 0; also while the question is open. The window's class
# is the one the menu entry names, so a desktop shows one icon for both.
set -u
game_dir=$1
wmclose=$2
work=$(mktemp -d /tmp/orbitane-signals-XXXXXX)
fail() { echo "FAIL: $*"; echo "--- log"; cat "$work/log.txt" 2>/dev/null; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_server.sh"

cp -r "$game_dir/." "$work/game"
rm -f "$work/game/settings.dat" "$work/game/images/graphic_settings.dat"

start_x_server
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
cd "$work/game"

run_case() { # signals (TERM+HUP: one after the other), "question" to send them while the quit question is open
  local sig=$1 when=$2
  ./orbitane > "$work/log.txt" 2>"$work/err.txt" &
  game_pid=$!
  for _ in $(seq 900); do grep -q '^Game loaded$' "$work/log.txt" && break; sleep 0.1; done
  grep -q '^Game loaded$' "$work/log.txt" || fail "$sig: never logged Game loaded"
  sleep 1
  if [ "$when" = question ]; then
    win=$(xdotool search --name '^Orbitane$' | head -n 1)
    [ -n "$win" ] || fail "no window named Orbitane"
    "$wmclose" "$win"; sleep 2
    kill -0 "$game_pid" 2>/dev/null || fail "$sig: the close request ended the game without its question"
  fi
  if [ "$when" = menu ] && [ "$sig" = TERM ]; then
    win=$(xdotool search --name '^Orbitane$' | head -n 1)
    class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
    wanted=$(sed -n 's/^StartupWMClass=//p' "$here/../../dist/orbitane.desktop.in")
    [ -n "$class" ] && [ "$class" = "$wanted" ] || fail "the window's class '$class' is not the menu entry's '$wanted'"
  fi
  for s in ${sig//+/ }; do kill -s "$s" "$game_pid"; done
  for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$sig ($when): the game did not end"
  wait "$game_pid"; local status=$?
  game_pid=
  [ "$status" -eq 0 ] || fail "$sig ($when): exit status $status"
  mapfile -t lines < "$work/log.txt"
  local n=${#lines[@]}
  [ "${lines[n-1]}" = "Game closed" ] || fail "$sig ($when): last line is not Game closed"
  [ "${lines[n-2]}" = "Closing game" ] || fail "$sig ($when): Closing game is not the second-to-last line"
}

run_case TERM menu
run_case INT question
run_case HUP menu
run_case TERM+HUP menu
echo "PASS"
