#!/bin/sh
# What smooth motion costs: the game's CPU per second of play with a picture
# at every refresh of the display against the classic 40 pictures a second,
# from the timed parts of bench_game_drawing: the rules of a step, the step's
# picture, a picture between two steps (whole, and over the kept panels) and
# the flip, on classic SDL 1.2 and on sdl12-compat. A classic second is
# 40 x (rules + picture + flip); a smooth one 40 x (rules + the step's
# picture + flip) + (Hz - 40) x (picture between + flip).
#   bench/smooth_cost.sh [BUILD_DIR] [REPETITIONS]
# Besides the times, the median instruction count of each picture
# (callgrind), which a busy machine does not sway.
set -e
build=$(cd "${1:-build}" && pwd)
reps=${2:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$build"
compat_dir="/usr/lib/$(gcc -print-multiarch)/sdl12-compat"

# name median_cpu_us, for every benchmark of the run
medians() {
    # The game's own lines go to the standard output: the figures to a file.
    ./bench/bench_game_drawing --benchmark_filter="$1" --benchmark_repetitions="$reps" \
        --benchmark_report_aggregates_only=true --benchmark_out="$out/json" --benchmark_out_format=json >/dev/null 2>&1
    python3 -c '
import json, sys
scale = {"ns": 0.001, "us": 1, "ms": 1000, "s": 1000000}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        print(b["run_name"], b["cpu_time"] * scale[b["time_unit"]])' <"$out/json"
}
medians 'BM_(Rules|StepPicture|PictureBetween|PictureBetweenKept|PictureBetweenOverKept)/|BM_Flip' >"$out/classic"
if [ -e "$compat_dir/libSDL-1.2.so.0" ]; then
    LD_LIBRARY_PATH="$compat_dir" medians '^BM_Flip$' >"$out/compat_flip"
else
    echo "BM_Flip -" >"$out/compat_flip"
fi

instructions() { # benchmark
    f="$out/cg_$(echo "$1" | tr / _)"
    sig='drawGame(Match const&, GameView const&, SDL_Surface*, KeptPanels*)'
    valgrind --tool=callgrind --callgrind-out-file="$f" "--toggle-collect=$sig" "--dump-after=$sig" \
        ./bench/bench_game_drawing --benchmark_filter="^$1\$" --benchmark_min_time=0.2 >/dev/null 2>&1
    # The first pictures are the set-up's and the first uses'.
    for d in $(ls "$f".* | sort -t. -k2 -n | tail -n +3); do sed -n 's/^summary: //p' "$d"; done |
        sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

echo "moment: 0 the fullest tables, 1 a typical moment, 2 the busiest stage (Stage10), 3 the busiest map (Survival2)"
echo "times: median CPU of $reps runs, microseconds; instructions: median per picture"
# Under callgrind the fullest tables take minutes: their instructions only with ALL=1.
printf '%-7s %8s %8s %8s %8s %8s %10s %10s %10s %10s\n' moment rules step between kept over step_Ir between_Ir \
    kept_Ir over_Ir
for k in 0 1 2 3; do
    v() { awk -v n="$1/$k" '$1 == n { print $2 }' "$out/classic"; }
    i() { if [ "$k" != 0 ] || [ -n "$ALL" ]; then instructions "$1/$k"; else echo -; fi; }
    printf '%-7s %8.1f %8.1f %8.1f %8.1f %8.1f %10s %10s %10s %10s\n' "$k" "$(v BM_Rules)" "$(v BM_StepPicture)" \
        "$(v BM_PictureBetween)" "$(v BM_PictureBetweenKept)" "$(v BM_PictureBetweenOverKept)" \
        "$(i BM_StepPicture)" "$(i BM_PictureBetween)" "$(i BM_PictureBetweenKept)" "$(i BM_PictureBetweenOverKept)"
done >"$out/table"
cat "$out/table"
flip_classic=$(awk '$1 == "BM_Flip" { print $2 }' "$out/classic")
flip_compat=$(awk '$1 == "BM_Flip" { print $2 }' "$out/compat_flip")
echo "flip: classic SDL 1.2 $flip_classic us, sdl12-compat $flip_compat us (dummy video driver)"
echo
echo "CPU per second of play, smooth over classic (goal at 144 Hz: at most 3), each picture between steps drawn"
echo "whole, over the kept panels, and over the kept picture (the pointer still):"
printf '%-7s %-8s %-13s %7s %7s %7s %7s\n' moment between library 60Hz 120Hz 144Hz 240Hz
for lib in classic compat; do
    flip=$flip_classic
    [ "$lib" = compat ] && flip=$flip_compat
    [ "$flip" = "-" ] && continue
    grep -v '^moment' "$out/table" | while read -r k rules step between kept over rest; do
      for way in whole kept over; do
        p=$between
        [ "$way" = kept ] && p=$kept
        [ "$way" = over ] && p=$over
        awk -v k="$k" -v way="$way" -v lib="$lib" -v s="$rules" -v p0="$step" -v p="$p" -v f="$flip" 'BEGIN {
            classic = 40 * (s + p0 + f)
            printf "%-7s %-8s %-13s", k, way, lib
            n = split("60 120 144 240", hz, " ")
            for (i = 1; i <= n; i++) printf " %7.2f", (40 * (s + p0 + f) + (hz[i] - 40) * (p + f)) / classic
            printf "\n" }'
      done
    done
done
