#!/bin/bash
# The game on classic SDL 1.2 and on sdl12-compat, side by side, measured in
# one run with the builds and libraries taking turns:
#   DISPLAY=:N bench/libraries.sh [BUILD_DIR...]      (default: build)
#   STARTS=5 PLAYS=3 REPS=5 to change the counts.
# For every build and library: the start-up load (the game's own log line,
# fasterloading 1), the peak resident memory at the menu with the dummy video
# driver and in a real X window, the CPU of the settled main menu and while
# playing, both in the X window, and the frame benchmarks (median of REPS).
# Each figure is printed as its median and, in brackets, its range.
set -u
cd "$(dirname "$0")/.."
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(build)
starts=${STARTS:-5}
plays=${PLAYS:-3}
reps=${REPS:-5}
compat_dir="/usr/lib/$(gcc -print-multiarch)/sdl12-compat"
[ -e "$compat_dir/libSDL-1.2.so.0" ] || { echo "sdl12-compat is not installed (apt-get install libsdl1.2-compat)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "DISPLAY must name an X server (Xvfb :16 -screen 0 1920x1080x24 &)"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# on LIBRARY COMMAND...: the command with the library's SDL 1.2 loaded.
on() {
    local lib=$1
    shift
    if [ "$lib" = sdl12-compat ]; then
        LD_LIBRARY_PATH="$compat_dir" "$@"
    else
        "$@"
    fi
}

note() { echo "$1 $2 $3 $4" >> "$out/figures"; } # build library figure value

for round in $(seq "$starts"); do
    for b in "${builds[@]}"; do
        for lib in classic sdl12-compat; do
            line=$(on "$lib" bench/startup.sh "$b/game" 1 | tail -n 1)
            set -- $line
            if [ "${3:-}" = load_ms ]; then
                note "$b" "$lib" load_ms "$4"
                note "$b" "$lib" peak_rss_x11_MB "$6"
                note "$b" "$lib" menu_cpu_percent "$8"
            else
                echo "$b $lib: $line"
            fi
            if [ "$round" -le 2 ]; then
                line=$(SDL_VIDEODRIVER=dummy on "$lib" bench/startup.sh "$b/game" 1 | tail -n 1)
                set -- $line
                [ "${3:-}" = load_ms ] && note "$b" "$lib" peak_rss_dummy_MB "$6"
            fi
        done
    done
done
for round in $(seq "$plays"); do
    for b in "${builds[@]}"; do
        for lib in classic sdl12-compat; do
            line=$(on "$lib" bench/play_cpu.sh "$b/game" 1 | tail -n 1)
            set -- $line
            [ "${3:-}" = play_cpu_percent_of_one_core ] && note "$b" "$lib" play_cpu_percent "$4"
        done
    done
done
for b in "${builds[@]}"; do
    for lib in classic sdl12-compat; do
        (cd "$b" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy on "$lib" bench/bench_game_drawing \
            --benchmark_repetitions="$reps" --benchmark_format=csv 2>/dev/null) |
            awk -F, -v b="$b" -v lib="$lib" '$1 ~ /^"BM_[A-Za-z]+"$/ { gsub(/"/, "", $1); print b, lib, $1 "_ms", $3 }' >> "$out/figures"
    done
done

# median (min-max) of every figure, for every build and library
sort -k3,3 -k1,1 -k2,2 "$out/figures" | awk '
    function flush() {
        if (n == 0) return
        m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        printf "%-24s %-20s %-14s %9.3f  (%.3f-%.3f, %d)\n", key[1], key[2], key[3], m, v[1], v[n], n
        n = 0
    }
    { k = $3 " " $1 " " $2
      if (k != last) { flush(); last = k; split(k, key, " ") }
      # insertion sort of the values of one key
      x = $4 + 0; i = ++n
      while (i > 1 && v[i - 1] > x) { v[i] = v[i - 1]; i-- }
      v[i] = x }
    END { flush() }'
