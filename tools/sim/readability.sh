#!/bin/bash
# How readable the field stays in long survival games: plays them with
# orbitane-sim, saves pictures at the given frames with where every live
# enemy is, scores each enemy's outline against the field around it with
# orbitane-readability and prints, for each minute, the share of live
# enemies whose score reaches the threshold.
#
#   tools/sim/readability.sh GAME_DIR OUT_DIR
#
# MAPS (Survival1 Survival2 Survival3), BOTS (good easy), SEEDS (a count:
# seeds 1..N, default 4), FRAMES (2400 7200 14400 24000: minutes 1, 3, 6 and
# 10), THRESHOLD (CIE76 distance, default 30), PERCENTILE (50) and JOBS (4)
# change it. OUT_DIR gets the pictures (pictures/MAP-BOT-SEED-FRAME.bmp and
# their .enemies files), results.txt (each game's RESULT line), enemies.txt
# (every enemy's score) and table.txt (what is printed). A game lost before
# a minute has no picture of it: each minute counts the games that reached
# it (the column games), and the row "end" adds the last field of every game
# lost before the last minute. "hidden" counts enemies that show fewer than
# 16 pixels of outline (under others, under flying splatter, coming in).
set -u
game=$(cd "${1:?usage: readability.sh GAME_DIR OUT_DIR}" && pwd) || exit 2
out=${2:?usage: readability.sh GAME_DIR OUT_DIR}
sim=$game/orbitane-sim
score=$game/orbitane-readability
for tool in "$sim" "$score"; do
    [ -x "$tool" ] || { echo "no $tool: build the orbitane-sim and orbitane-readability targets first" >&2; exit 2; }
done
maps=${MAPS:-"Survival1 Survival2 Survival3"}
bots=${BOTS:-"good easy"}
seeds=${SEEDS:-4}
frames=${FRAMES:-"2400 7200 14400 24000"}
threshold=${THRESHOLD:-30}
percentile=${PERCENTILE:-50}
jobs=${JOBS:-4}
last=0
for f in $frames; do [ "$f" -gt "$last" ] && last=$f; done

mkdir -p "$out/pictures"
out=$(cd "$out" && pwd)
[ "${SCORE_ONLY:-0}" = 1 ] || rm -f "$out"/pictures/*.bmp "$out"/pictures/*.txt

# A private game folder: the games must not write settings or records into the real one.
dir=$(mktemp -d /tmp/orbitane-readability-XXXXXX)
trap 'rm -rf "$dir"' EXIT
ln -s "$game/images" "$dir/images"
ln -s "$game/sounds" "$dir/sounds"
mkdir -p "$dir/maps"
cp -r "$game/maps/Survival" "$dir/maps/"
rm -f "$dir"/maps/*/*.dat

for m in $maps; do
    for bot in $bots; do
        for s in $(seq 1 "$seeds"); do
            echo "$m $bot $s"
        done
    done
done >"$dir/jobs"

play() {
    local asks="" f
    for f in $frames; do
        asks="$asks${asks:+,}$f:$out/pictures/$1-$2-$3-$f.bmp"
    done
    # Each game in a folder of its own: the games write their settings.
    local here="$dir/game-$1-$2-$3"
    mkdir -p "$here"
    ln -s "$dir/images" "$dir/sounds" "$dir/maps" "$here/"
    (cd "$here" && ORBITANE_SIM_ENEMIES=1 ORBITANE_SIM_PICTURE="$asks" \
        "$sim" --map "$1" --bot "$2" --seed "$3" --max-frames $((last + 1)) 2>/dev/null | tail -n 1 |
        sed "s/ fps=[0-9]*$/ bot=$2 seed=$3/")
}
export -f play
export dir sim out frames last
# SCORE_ONLY=1 scores the pictures already in OUT_DIR again, without playing.
[ "${SCORE_ONLY:-0}" = 1 ] || xargs -P "$jobs" -L 1 bash -c 'play "$@"' _ <"$dir/jobs" | sort >"$out/results.txt"

# A game lost before the last minute is played again (the same game: the
# same seed) for a picture 5 seconds before its end, the fullest field it
# reached: the row "end".
late() {
    local here="$dir/late-$1-$2-$3"
    mkdir -p "$here"
    ln -s "$dir/images" "$dir/sounds" "$dir/maps" "$here/"
    (cd "$here" && ORBITANE_SIM_ENEMIES=1 ORBITANE_SIM_PICTURE="$(($4 - 200)):$out/pictures/$1-$2-$3-end.bmp" \
        "$sim" --map "$1" --bot "$2" --seed "$3" --max-frames "$4" >/dev/null 2>&1)
}
export -f late
awk -v last="$last" '{
        for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
        if (v["frames"] + 0 <= last && v["frames"] > 400) print v["map"], v["bot"], v["seed"], v["frames"]
    }' "$out/results.txt" | { [ "${SCORE_ONLY:-0}" = 1 ] && cat >/dev/null || xargs -P "$jobs" -L 1 bash -c 'late "$@"' _; }

ls "$out"/pictures/*.bmp | grep -v '\.enemies\.bmp$' | xargs -r "$score" --percentile "$percentile" >"$out/enemies.txt"

# file=.../MAP-BOT-SEED-FRAME.bmp: the minute is the frame over 2400.
awk -v threshold="$threshold" -v frames="$frames" -v percentile="$percentile" '
    {
        split($2, f, "="); n = split(f[2], parts, "/"); name = parts[n]; sub(/\.bmp$/, "", name)
        k = split(name, bits, "-"); frame = bits[k]
        key = frame " " bits[1] "-" bits[2] "-" bits[3]
        if (!(key in seen)) { seen[key] = 1; games[frame]++ }
        s = $NF; sub("score=", "", s)
        if (s == "none") { hidden[frame]++; next }
        counted[frame]++
        if (s + 0 >= threshold) above[frame]++
    }
    END {
        printf "threshold %s (CIE76, %s-th percentile of each rim against the field beside it)\n", threshold, percentile
        printf "%-8s %6s %8s %8s %8s %8s\n", "minute", "games", "enemies", "above", "share", "hidden"
        nf = split(frames " end", list, " ")
        for (i = 1; i <= nf; i++) {
            fr = list[i]
            printf "%-8s %6d %8d %8d %7.1f%% %8d\n", fr == "end" ? "end" : fr / 2400, games[fr], counted[fr], above[fr],
                   counted[fr] ? 100 * above[fr] / counted[fr] : 0, hidden[fr]
        }
    }' "$out/enemies.txt" | tee "$out/table.txt"
