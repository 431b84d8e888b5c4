#!/bin/bash
# Plays every shipped map with the three bots and several seeds and writes
# the table to maps/BALANCE.md.
#
#   tools/sim/balance.sh [BUILD_DIR] [SEEDS]
#
# BUILD_DIR defaults to build, SEEDS to 5. JOBS=2 runs two games at a time.
# MAPS="Stage1 Stage2" limits the run (the table then holds only those);
# BOTS="good beginner" plays only those bots;
# MAX_FRAMES caps every game (default 72000, 30 minutes of game time);
# OUT writes the table elsewhere.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd) || exit 2
seeds=${2:-5}
jobs=${JOBS:-1}
out=${OUT:-$root/maps/BALANCE.md}
game=$build/game
sim=$game/orbitane-sim
[ -x "$sim" ] || { echo "no $sim: build the orbitane-sim target first" >&2; exit 2; }

maps=${MAPS:-"Tutorial Stage1 Stage2 Stage3 Stage4 Stage5 Stage6 Stage7 Stage8 Stage9 Stage10 Survival1 Survival2 Survival3"}
limit=${MAX_FRAMES:-72000} # 30 minutes of game time
bots=${BOTS:-"good easy beginner"}

# A private game folder: the games must not write settings or records into
# the build's.
dir=$(mktemp -d /tmp/orbitane-balance-XXXXXX)
trap 'rm -rf "$dir"' EXIT
ln -s "$game/images" "$dir/images"
ln -s "$game/sounds" "$dir/sounds"
mkdir -p "$dir/maps"
cp -r "$root/maps/Tutorial" "$root/maps/Stages" "$root/maps/Survival" "$dir/maps/"
rm -f "$dir"/maps/*/*.dat

jobsfile=$dir/jobs
: >"$jobsfile"
for m in $maps; do
    for bot in $bots; do
        for s in $(seq 1 "$seeds"); do
            echo "$m $bot $s" >>"$jobsfile"
        done
    done
done

play() {
    local m=$1 bot=$2 s=$3
    local line
    line=$(cd "$dir" && "$sim" --map "$m" --bot "$bot" --seed "$s" --max-frames "$limit" 2>/dev/null | tail -n 1)
    echo "$m $bot $s $line"
}
export -f play
export dir sim limit

xargs -P "$jobs" -L 1 bash -c 'play "$@"' _ <"$jobsfile" >"$dir/results"

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }
clock() { printf '%d:%02d' $(($1 / 2400)) $((($1 / 40) % 60)); }

{
    echo "# Balance"
    echo
    echo "Made by \`tools/sim/balance.sh\`: \`orbitane-sim\` plays every shipped map with the bots"
    echo "$(sed 's/\([a-z][a-z]*\)/`\1`/g; s/ /, /g' <<<"$bots"), seeds 1 to $seeds, at most $limit frames ($(clock "$limit")) a game. Time is game time"
    echo "(40 frames a second); lives are those left at the end; levels are damage, accuracy, speed,"
    echo "homing and the common level. fps is frames simulated per second of wall time, drawing included."
    echo
    echo "## Games won"
    echo
    echo "| map |$(for bot in $bots; do printf ' %s |' "$bot"; done)"
    echo "|---|$(for bot in $bots; do printf -- '---|'; done)"
    for m in $maps; do
        row="| $m |"
        for bot in $bots; do
            row="$row $(awk -v m="$m" -v b="$bot" '$1 == m && $2 == b { n++; w += / outcome=won / }
                END { if (n) printf "%d %%", 100 * w / n; else printf "-" }' "$dir/results") |"
        done
        echo "$row"
    done
    echo
    echo "## Summary"
    echo
    echo "| map | bot | won | lost | timeout | mean lives left | mean time | mean score |"
    echo "|---|---|---|---|---|---|---|---|"
    for m in $maps; do
        for bot in $bots; do
            awk -v m="$m" -v b="$bot" '
                $1 == m && $2 == b {
                    n++
                    for (i = 4; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
                    o[f["outcome"]]++; lives += f["lives"]; frames += f["frames"]; score += f["score"]
                }
                END {
                    if (n == 0) exit
                    t = int(frames / n / 40)
                    printf "| %s | %s | %d | %d | %d | %.1f | %d:%02d | %d |\n", m, b, o["won"], o["lost"], o["timeout"], lives / n, t / 60, t % 60, score / n
                }' "$dir/results"
        done
    done
    echo
    echo "## Every game"
    echo
    echo "| map | bot | seed | outcome | score | frames | time | lives left | levels | fps |"
    echo "|---|---|---|---|---|---|---|---|---|---|"
    for m in $maps; do
        for bot in $bots; do
            for s in $(seq 1 "$seeds"); do
                line=$(awk -v m="$m" -v b="$bot" -v s="$s" '$1 == m && $2 == b && $3 == s' "$dir/results")
                frames=$(field frames "$line")
                if [ -z "$frames" ]; then
                    echo "| $m | $bot | $s | (did not run) | | | | | | |"
                    continue
                fi
                echo "| $m | $bot | $s | $(field outcome "$line") | $(field score "$line") | $frames | $(clock "$frames") | $(field lives "$line") | $(field levels "$line") | $(field fps "$line") |"
            done
        done
    done
} >"$out"
echo "wrote $out"
