#!/bin/bash
# Plays shipped maps with orbitane-sim and prints one RESULT line a game,
# without its fps field, so that two runs of the same rules compare exactly.
#
#   tools/sim/results.sh GAME_DIR                 print the lines
#   tools/sim/results.sh GAME_DIR --check FILE    exit 1 when they differ from FILE
#
# The defaults are the recorded regression set (tests/sim/expected_results.txt):
# every shipped map, the good bot, seed 1, at most 12000 frames, no drawing.
# MAPS, BOTS, SEEDS (a count: seeds 1..N), MAX_FRAMES and JOBS change them;
# DRAW=1 plays with the game's drawing (the games are the same, only slower).
set -u
game=$(cd "${1:?usage: results.sh GAME_DIR [--check FILE]}" && pwd) || exit 2
mode=${2:-}
expected=${3:-}
sim=$game/orbitane-sim
[ -x "$sim" ] || { echo "no $sim: build the orbitane-sim target first" >&2; exit 2; }

maps=${MAPS:-"Tutorial Stage1 Stage2 Stage3 Stage4 Stage5 Stage6 Stage7 Stage8 Stage9 Stage10 Survival1 Survival2 Survival3"}
bots=${BOTS:-good}
seeds=${SEEDS:-1}
limit=${MAX_FRAMES:-12000}
jobs=${JOBS:-1}

# A private game folder: the games must not write settings or records into the real one.
dir=$(mktemp -d /tmp/orbitane-results-XXXXXX)
trap 'rm -rf "$dir"' EXIT
ln -s "$game/images" "$dir/images"
ln -s "$game/sounds" "$dir/sounds"
mkdir -p "$dir/maps"
cp -r "$game/maps/Tutorial" "$game/maps/Stages" "$game/maps/Survival" "$dir/maps/"
rm -f "$dir"/maps/*/*.dat

for m in $maps; do
    for bot in $bots; do
        for s in $(seq 1 "$seeds"); do
            echo "$m $bot $s"
        done
    done
done >"$dir/jobs"

play() {
    local line
    line=$(cd "$dir" && $nodraw "$sim" --map "$1" --bot "$2" --seed "$3" --max-frames "$limit" 2>/dev/null | tail -n 1)
    [ -n "$line" ] || line="RESULT map=$1 (no result)"
    printf '%s bot=%s seed=%s\n' "$(sed 's/ fps=[0-9]*$//' <<<"$line")" "$2" "$3"
}
nodraw="env ORBITANE_SIM_NODRAW=1"
[ "${DRAW:-0}" = 1 ] && nodraw=env
export -f play
export dir sim limit nodraw

# xargs keeps no order across jobs; the job list's order is restored by sorting on it.
xargs -P "$jobs" -L 1 bash -c 'play "$@"' _ <"$dir/jobs" >"$dir/unordered"
awk 'NR == FNR { order[$1 " " $2 " " $3] = NR; next }
     { m = $2; sub("map=", "", m); b = $(NF - 1); sub("bot=", "", b); s = $NF; sub("seed=", "", s)
       print order[m " " b " " s] "\t" $0 }' "$dir/jobs" "$dir/unordered" | sort -n | cut -f 2- >"$dir/results"

if [ "$mode" = --check ]; then
    if diff -u "$expected" "$dir/results"; then
        echo "$(wc -l <"$dir/results") games play as recorded"
        exit 0
    fi
    echo "The games no longer play as recorded. When the change of play is intended, rerun:"
    echo "  tools/sim/results.sh build/game > tests/sim/expected_results.txt"
    exit 1
fi
cat "$dir/results"
