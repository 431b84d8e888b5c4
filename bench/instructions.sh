#!/bin/sh
# Instruction counts of the load and of single frames, taken with callgrind:
# unlike wall time they come out the same on a busy machine as on a quiet one.
#   bench/instructions.sh [BUILD_DIR]
# load: every thread of the load benchmark's process; frames: the median of
# the frames each frame benchmark timed, the first ones left out (they also
# pay for first use; the frames differ where the game draws at random).
set -e
build=$(cd "${1:-build}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$build"

valgrind --tool=callgrind --callgrind-out-file="$out/load" ./bench/bench_loading --benchmark_filter=LoadAll >/dev/null 2>"$out/load.log"
printf 'load_instructions %s\n' "$(sed -n 's/.*Collected : //p' "$out/load.log")"

frame() { # name function program benchmark
    valgrind --tool=callgrind --callgrind-out-file="$out/$1" --toggle-collect="$2" --dump-after="$2" \
        "./bench/$3" --benchmark_filter="^$4\$" --benchmark_min_time=0.5 >/dev/null 2>&1
    for f in $(ls "$out/$1".* | sort -t. -k2 -n | tail -n +4); do
        sed -n 's/^summary: //p' "$f"
    done | sort -n | awk -v name="$1" '{ a[NR] = $1 } END { print name "_instructions " a[int((NR + 1) / 2)] " (" NR " frames, " a[1] " to " a[NR] ")" }'
}
frame full_frame 'runGameFrame(*' bench_game_drawing BM_GameFrameFull
frame typical_frame 'runGameFrame(*' bench_game_drawing BM_GameFrameTypical
frame heaviest_logic 'runGameFrame(*' bench_game_logic BM_GameLogicHeaviest
