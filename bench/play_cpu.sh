#!/bin/sh
# The game's share of one core while a stage is played under an X display:
# start with the splash skipped, New game, Stages, Stage 1, Play, then
# 10 seconds of play with the pointer drifting over the field.
#   DISPLAY=:N bench/play_cpu.sh [GAME_DIR] [RUNS]
# settings.dat and the stage progress in GAME_DIR are put back afterwards.
game=$(cd "${1:-build/game}" && pwd)
runs=${2:-3}
out=$(mktemp -d)
cd "$game" || exit 1
for f in settings.dat maps/Stages/progress.dat; do
    [ -f "$f" ] && cp "$f" "$out/$(basename "$f").saved"
done
restore() {
    for f in settings.dat maps/Stages/progress.dat; do
        if [ -f "$out/$(basename "$f").saved" ]; then cp "$out/$(basename "$f").saved" "$f"; else rm -f "$f"; fi
    done
    rm -rf "$out"
}
trap restore EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
for n in $(seq "$runs"); do
    [ -f settings.dat ] || { ./orbitane >/dev/null 2>&1 & pid=$!; sleep 3; kill -KILL "$pid"; wait "$pid" 2>/dev/null; }
    sed -i '2s/.*/1/; 5s/.*/1/' settings.dat # fasterloading, nosplash
    ./orbitane >"$out/log" 2>&1 &
    pid=$!
    win=
    for t in $(seq 100); do
        win=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
        [ -n "$win" ] && grep -q "Game loaded" "$out/log" && break
        sleep 0.1
    done
    sleep 6 # the menu takes no clicks during its intro
    # The game samples the button once a frame: hold it for a few frames.
    press() { xdotool mousemove --window "$win" "$1" "$2" mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 1.5; }
    press 400 175 # New game
    press 400 275 # Stages
    press 150 200 # Stage 1
    press 400 525 # Play
    sleep 1
    [ -n "$SHOT" ] && import -window root "$SHOT"
    before=$(ticks "$pid")
    for step in $(seq 20); do
        xdotool mousemove --window "$win" $((300 + 10 * step)) 300; sleep 0.5
    done
    cpu=$(( ($(ticks "$pid") - before) * 100 / $(getconf CLK_TCK) ))
    if grep -q "Loading map" "$out/log"; then
        echo "run $n: play_cpu_percent_of_one_core $((cpu / 10)).$((cpu % 10))"
    else
        echo "run $n: the stage did not start: $(tail -n 2 "$out/log" | tr '\n' ' ')"
    fi
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
done
