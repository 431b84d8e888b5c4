#!/bin/sh
# The game started for real under an X display: its own load time line
# (fasterloading 1), its peak resident memory once the main menu is up,
# and its share of one core over the next 10 seconds in the menu.
#   DISPLAY=:N bench/startup.sh [GAME_DIR] [STARTS]
# settings.dat in GAME_DIR is put back afterwards.
game=$(cd "${1:-build/game}" && pwd)
starts=${2:-5}
out=$(mktemp -d)
cd "$game" || exit 1
[ -f settings.dat ] && cp settings.dat "$out/settings.saved"
trap 'if [ -f "$out/settings.saved" ]; then cp "$out/settings.saved" settings.dat; else rm -f settings.dat; fi; rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
for n in $(seq "$starts"); do
    [ -f settings.dat ] || { ./orbitane >/dev/null 2>&1 & pid=$!; sleep 3; kill -KILL "$pid"; wait "$pid" 2>/dev/null; }
    sed -i '2s/.*/1/' settings.dat
    ./orbitane >"$out/log" 2>&1 &
    pid=$!
    for t in $(seq 300); do
        grep -q "milliseconds to load" "$out/log" && break
        sleep 0.1
    done
    sleep 1
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "start $n: the game ended early: $(tail -n 2 "$out/log" | tr '\n' ' ')"
        continue
    fi
    load=$(sed -n 's/.*It took \([0-9]*\) milliseconds.*/\1/p' "$out/log")
    hwm=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
    before=$(ticks "$pid")
    sleep 10
    cpu=$(( ($(ticks "$pid") - before) * 100 / $(getconf CLK_TCK) ))
    echo "start $n: load_ms $load peak_rss_MB $hwm menu_cpu_percent_of_one_core $((cpu / 10)).$((cpu % 10))"
    kill -KILL "$pid" # a polite close would ask "Really quit?"
    wait "$pid" 2>/dev/null
done
