#!/usr/bin/env bash
# A stage played in a virtual X server, its window grabbed as fast as the
# server gives it: with smooth motion (Xvfb counts as a 60 Hz display) it
# shows more than 40 different pictures a second, and with the display
# said to be 40 Hz (--refresh 40, where smooth motion is off) the classic 40.
set -u
game_dir=$1
changes=$2
work=$(mktemp -d /tmp/orbitane-smooth-XXXXXX)
fail() { echo "FAIL: $*"; echo "--- log"; cat "$work/log.txt" 2>/dev/null; exit 1; }
source "$(dirname "$0")/x_server.sh"

cp -r "$game_dir/." "$work/game"
rm -f "$work/game/settings.dat" "$work/game/images/graphic_settings.dat"
cd "$work/game" || exit 1
start_x_server
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

# pictures_a_second [ARGS]: Stage1 played with the pointer still over the
# field; the different pictures of 3 seconds, a second.
pictures_a_second() {
    ./orbitane --map Stage1 "$@" >"$work/log.txt" 2>&1 &
    game_pid=$!
    for _ in $(seq 900); do grep -q '^Stage1 loaded' "$work/log.txt" && break; sleep 0.1; done
    grep -q '^Stage1 loaded' "$work/log.txt" || fail "the stage did not start ($*)"
    local win=
    for _ in $(seq 100); do
        win=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || fail "no window named Orbitane"
    xdotool mousemove --window "$win" 400 200
    sleep 3 # the enemies come in
    local counted
    counted=$("$changes" "$win" 3) || fail "the window could not be grabbed"
    kill -TERM "$game_pid"
    wait "$game_pid"
    game_pid=
    awk '{ printf "%d\n", $2 / $6 + 0.5 }' <<<"$counted"
}

smooth=$(pictures_a_second)
[ "$smooth" -gt 44 ] || fail "smooth motion showed $smooth different pictures a second"
classic=$(pictures_a_second --refresh 40)
[ "$classic" -ge 30 ] && [ "$classic" -le 41 ] || fail "without smooth motion $classic different pictures a second"
echo "PASS: $smooth pictures a second smooth, $classic classic"
