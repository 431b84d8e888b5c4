#!/bin/bash
# The game on classic SDL 1.2 and on sdl12-compat, side by side, measured in
# one run with the builds and the libraries taking turns:
#   DISPLAY=:N bench/libraries.sh [BUILD_DIR...]      (default: build)
# DISPLAY is an X server such as Xvfb (Xvfb :16 -screen 0 1920x1080x24).
# ROUNDS=3 (starts and plays of each kind per build and library) and REPS=5
# (repetitions of the frame benchmarks) change the counts.
#
# load_ms           the game's own "It took N milliseconds" line, fasterloading 1
# load_cpu_ms       the CPU time of all its threads by then (within 0.1 s), which
#                   a busy machine sways less than the wall time
# load_bar_ms       the same with the settings a new player has (the loading bar on)
# load_bar_2x_ms    the same in a window scaled 2x (sdl12-compat only): --scale 2,
#                   or for a build without it SDL12COMPAT_WINDOW_SCALING=2
# peak_rss_dummy_MB peak resident memory at the main menu, SDL_VIDEODRIVER=dummy
# peak_rss_x11_MB   the same in the X window
# menu_cpu_percent  share of one core over 10 s of the settled main menu
# play_cpu_percent  share of one core over 10 s of Stage 1 (bench/play_cpu.sh)
# BM_*_ms           bench_game_drawing, REPS runs each; BM_*_cpu_ms its CPU time
# Each figure is printed as its median, then its range and count.
set -u
cd "$(dirname "$0")/.."
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(build)
rounds=${ROUNDS:-3}
reps=${REPS:-5}
compat_dir="/usr/lib/$(gcc -print-multiarch)/sdl12-compat"
[ -e "$compat_dir/libSDL-1.2.so.0" ] || { echo "sdl12-compat is not installed (apt-get install libsdl1.2-compat)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "DISPLAY must name an X server (Xvfb :16 -screen 0 1920x1080x24 &)"; exit 1; }
out=$(mktemp -d)
for b in "${builds[@]}"; do
    [ -x "$b/game/orbitane" ] || { echo "no $b/game/orbitane"; exit 1; }
    [ -f "$b/game/settings.dat" ] && cp "$b/game/settings.dat" "$out/$(echo "$b" | tr / _).settings"
done
restore() {
    for b in "${builds[@]}"; do
        saved="$out/$(echo "$b" | tr / _).settings"
        if [ -f "$saved" ]; then cp "$saved" "$b/game/settings.dat"; else rm -f "$b/game/settings.dat"; fi
    done
    rm -rf "$out"
}
trap restore EXIT
export SDL_AUDIODRIVER=dummy
# what was measured, and how busy the machine was at the start and the end
for b in "${builds[@]}"; do echo "# $b: $(git -C "$b/.." log -1 --format='%h %s' 2>/dev/null | cut -c1-70)"; done
echo "# start $(date -u '+%F %T') UTC, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# on LIBRARY COMMAND...: the command with that library's SDL 1.2 loaded.
on() {
    local lib=$1
    shift
    if [ "$lib" = sdl12-compat ]; then LD_LIBRARY_PATH="$compat_dir" "$@"; else "$@"; fi
}
note() { echo "$1 $2 $3 $4" >> "$out/figures"; } # build library figure value
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# settings BUILD FASTER NOSPLASH: fresh default settings with these two set.
settings() {
    local g=$1/game
    rm -f "$g/settings.dat"
    (cd "$g" && { ./orbitane >/dev/null 2>&1 & p=$!; sleep 3; kill -KILL $p; wait $p 2>/dev/null; })
    sed -i "2s/.*/$2/; 5s/.*/$3/" "$g/settings.dat"
}
# start BUILD LIBRARY [VARIABLE=VALUE...]: the game started from its folder
# on that library, with args; pid and log set once it has logged its load.
start() {
    local b=$1 lib=$2
    shift 2
    log=$out/log
    (cd "$b/game" && { [ "$lib" = sdl12-compat ] && export LD_LIBRARY_PATH="$compat_dir"; }
     exec env "$@" ./orbitane "${args[@]}" >"$log" 2>&1) &
    pid=$!
    for _ in $(seq 400); do
        grep -q "milliseconds to load" "$log" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "$b $lib: the game did not load: $(tail -n 2 "$log" | tr '\n' ' ')" >&2
    return 1
}
stop() { kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
load_ms() { sed -n 's/.*It took \([0-9]*\) milliseconds.*/\1/p' "$log"; }
peak_mb() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status"; }
scaled_args() { # a build that knows --scale gets it; an older one the library's own variables
    if grep -q -- "--scale" "$1/game/orbitane"; then args=(--scale 2); vars=(); else args=(); vars=(SDL12COMPAT_WINDOW_SCALING=2 SDL12COMPAT_SCALE_METHOD=nearest); fi
}

for round in $(seq "$rounds"); do
    for b in "${builds[@]}"; do
        for lib in classic sdl12-compat; do
            args=()
            settings "$b" 1 0
            if start "$b" "$lib"; then
                note "$b" "$lib" load_cpu_ms "$(( $(ticks "$pid") * 1000 / $(getconf CLK_TCK) ))"
                sleep 1
                note "$b" "$lib" load_ms "$(load_ms)"
                note "$b" "$lib" peak_rss_x11_MB "$(peak_mb)"
            fi
            stop
            if start "$b" "$lib" SDL_VIDEODRIVER=dummy; then
                sleep 1
                note "$b" "$lib" peak_rss_dummy_MB "$(peak_mb)"
            fi
            stop
            settings "$b" 0 0
            start "$b" "$lib" && note "$b" "$lib" load_bar_ms "$(load_ms)"
            stop
            if [ "$lib" = sdl12-compat ]; then
                scaled_args "$b"
                start "$b" "$lib" "${vars[@]}" && note "$b" "$lib" load_bar_2x_ms "$(load_ms)"
                stop
                args=()
            fi
            settings "$b" 1 1
            if start "$b" "$lib"; then
                sleep 6 # the menu's intro
                before=$(ticks "$pid")
                sleep 10
                cpu=$(( ($(ticks "$pid") - before) * 100 / $(getconf CLK_TCK) ))
                note "$b" "$lib" menu_cpu_percent "$((cpu / 10)).$((cpu % 10))"
            fi
            stop
            line=$(on "$lib" bench/play_cpu.sh "$b/game" 1 | tail -n 1)
            set -- $line
            [ "${3:-}" = play_cpu_percent_of_one_core ] && note "$b" "$lib" play_cpu_percent "$4"
        done
    done
done
# The builds and libraries take turns at every repetition, so that a busy
# spell of a shared machine falls on all of them alike; the frame's wall
# time and the CPU time of the thread that draws it.
for rep in $(seq "$reps"); do
    for b in "${builds[@]}"; do
        for lib in classic sdl12-compat; do
            (cd "$b" && SDL_VIDEODRIVER=dummy on "$lib" bench/bench_game_drawing --benchmark_format=csv 2>/dev/null) |
                awk -F, -v b="$b" -v lib="$lib" '$1 ~ /^"BM_[A-Za-z]+"$/ { gsub(/"/, "", $1); print b, lib, $1 "_ms", $3; print b, lib, $1 "_cpu_ms", $4 }' >> "$out/figures"
        done
    done
done

echo "# end $(date -u '+%F %T') UTC, load average $(cut -d' ' -f1-3 /proc/loadavg)"
# median (range, count) of every figure, for every build and library
sort -k3,3 -k1,1 -k2,2 -s "$out/figures" | awk '
    function flush() {
        if (n == 0) return
        m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        printf "%-22s %-24s %-13s %9.3f  (%.3f-%.3f, %d)\n", key[1], key[2], key[3], m, v[1], v[n], n
        n = 0
    }
    { k = $3 " " $1 " " $2
      if (k != last) { flush(); last = k; split(k, key, " ") }
      x = $4 + 0; i = ++n
      while (i > 1 && v[i - 1] > x) { v[i] = v[i - 1]; i-- }
      v[i] = x }
    END { flush() }'
