#!/bin/bash
# The recorded replays that guard the rules (tests/replays/recorded/): a
# lost survival game, a won stage with shop visits and the tutorial, played
# by the simulator's bots, in the present format (*_format2.replay: the
# overlays' choices on the tape) and kept from format 1 (the others, which
# play the overlays from the pointer; once the rules change they cannot be
# recorded again and go).
#
#   tools/sim/replays.sh GAME_DIR --check DIR     replay every DIR/*.replay; exit 1 when one
#                                                 does not end as recorded or cannot be played
#   tools/sim/replays.sh GAME_DIR --record DIR    record the present format's set afresh into DIR
set -u
game=$(cd "${1:?usage: replays.sh GAME_DIR --check|--record DIR}" && pwd) || exit 2
mode=${2:-}
target=$(cd "${3:?usage: replays.sh GAME_DIR --check|--record DIR}" && pwd) || exit 2
sim=$game/orbitane-sim
[ -x "$sim" ] || { echo "no $sim: build the orbitane-sim target first" >&2; exit 2; }

# A private game folder with the shipped maps: the games must not write
# settings or records into the real one.
dir=$(mktemp -d /tmp/orbitane-replays-XXXXXX)
trap 'rm -rf "$dir"' EXIT
ln -s "$game/images" "$dir/images"
ln -s "$game/sounds" "$dir/sounds"
mkdir -p "$dir/maps"
cp -r "$game/maps/Tutorial" "$game/maps/Stages" "$game/maps/Survival" "$dir/maps/"
rm -f "$dir"/maps/*/*.dat

# name map bot seed
set_list="survival3_lost_format2 Survival3 easy 1
stage4_won_shop_format2 Stage4 good 1
tutorial_format2 Tutorial good 1"

case $mode in
--record)
    while read -r name map bot seed; do
        (cd "$dir" && ORBITANE_SIM_NODRAW=1 "$sim" --map "$map" --bot "$bot" --seed "$seed" --max-frames 12000 \
            --record "$target/$name.replay" 2>/dev/null | tail -n 1) || exit 1
    done <<<"$set_list"
    ;;
--check)
    status=0
    count=0
    for f in "$target"/*.replay; do
        [ -e "$f" ] || continue
        count=$((count + 1))
        line=$(cd "$dir" && "$sim" --replay "$f" 2>"$dir/err")
        rc=$?
        if [ $rc -ne 0 ]; then
            echo "$(basename "$f"): exit $rc: $(grep '^orbitane-sim: ' "$dir/err" | tail -n 1)"
            status=1
        else
            echo "$(basename "$f"): ${line% fps=*}"
        fi
    done
    [ $count -gt 0 ] || { echo "no replays in $target"; exit 1; }
    if [ $status -ne 0 ]; then
        echo "The recorded replays no longer play as recorded. When the change of play is intended, record them again:"
        echo "  tools/sim/replays.sh build/game --record tests/replays/recorded"
    fi
    exit $status
    ;;
*)
    echo "usage: replays.sh GAME_DIR --check|--record DIR" >&2
    exit 2
    ;;
esac
