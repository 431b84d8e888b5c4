#!/bin/sh
# Instruction counts of the load and of single frames, taken with callgrind:
# unlike wall time they come out the same on a busy machine as on a quiet one.
#   bench/instructions.sh [BUILD_DIR]
# load: every thread of the load benchmark's process; frames: the last frame
# each frame benchmark timed (the first ones also pay for first use).
set -e
build=$(cd "${1:-build}" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$build"

valgrind --tool=callgrind --callgrind-out-file="$out/load" ./bench/bench_loading >/dev/null 2>"$out/load.log"
printf 'load_instructions %s\n' "$(sed -n 's/.*Collected : //p' "$out/load.log")"

frame() { # name function program benchmark
    valgrind --tool=callgrind --callgrind-out-file="$out/$1" --toggle-collect="$2" --dump-after="$2" \
        "./bench/$3" --benchmark_filter="^$4\$" --benchmark_min_time=0.5 >/dev/null 2>&1
    last=$(ls "$out/$1".* | sort -t. -k2 -n | tail -1)
    printf '%s_instructions %s\n' "$1" "$(sed -n 's/^summary: //p' "$last")"
}
frame full_frame 'runGameFrame()' bench_game_drawing BM_GameFrameFull
frame typical_frame 'runGameFrame()' bench_game_drawing BM_GameFrameTypical
frame heaviest_logic 'runGameFrame()' bench_game_logic BM_GameLogicHeaviest
