#!/bin/bash
# Smooth motion's table: every stage played once by the good bot and
# recorded, then bench_smooth on SDL's dummy video (a display of its own at
# 60 to 240 Hz) over the busiest of them, and once more in a real window
# under an Xvfb started on the display number given.
#   bench/smooth.sh BUILD_DIR TABLE_FILE [:N]
# The two tables are written one after the other into TABLE_FILE.
set -u
build=$(cd "${1:?usage: smooth.sh BUILD_DIR TABLE_FILE [:N]}" && pwd) || exit 2
table=${2:?usage: smooth.sh BUILD_DIR TABLE_FILE [:N]}
case $table in /*) ;; *) table=$PWD/$table ;; esac
xdisplay=${3:-}
sim=$build/game/orbitane-sim
dir=$(mktemp -d /tmp/orbitane-smooth-XXXXXX)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT

# A private game folder, so the bot's games write nothing into the build.
mkdir -p "$dir/game/maps" "$dir/replays"
ln -s "$build/game/images" "$dir/game/images"
ln -s "$build/game/sounds" "$dir/game/sounds"
cp -r "$build/game/maps/Stages" "$dir/game/maps/"
rm -f "$dir"/game/maps/*/*.dat
for n in 1 2 3 4 5 6 7 8 9 10; do
    (cd "$dir/game" && ORBITANE_SIM_NODRAW=1 "$sim" --map "Stage$n" --bot good --seed 1 \
        --record "$dir/replays/Stage$n.replay" >/dev/null 2>&1) || { echo "Stage$n could not be recorded" >&2; exit 1; }
done

cd "$build" || exit 1
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./bench/bench_smooth "$dir/dummy.txt" "$dir"/replays/*.replay \
    >"$dir/dummy.log" 2>&1 || { tail -n 20 "$dir/dummy.log"; exit 1; }
cp "$dir/dummy.txt" "$table"
if [ -n "$xdisplay" ]; then
    Xvfb "$xdisplay" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do xdpyinfo -display "$xdisplay" >/dev/null 2>&1 && break; sleep 0.1; done
    DISPLAY=$xdisplay SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ./bench/bench_smooth "$dir/x11.txt" \
        "$dir"/replays/*.replay >"$dir/x11.log" 2>&1 || { tail -n 20 "$dir/x11.log"; exit 1; }
    { echo; cat "$dir/x11.txt"; } >>"$table"
fi
cat "$table"
