#!/bin/sh
# Takes the README's screenshots from the running game under an X display:
#   DISPLAY=:N tools/screenshots.sh [GAME_DIR] [OUT_DIR]
# The game is copied to a scratch folder first (with the example maps of
# docs/maps and a little stage progress), so no player's files are touched.
# Needs xdotool, xwd and ImageMagick's convert. A shot that did not come out
# (the game took another turn) is left as it was; look at every picture.
set -u
src=$(cd "${1:-build/game}" && pwd)
out=$(mkdir -p "${2:-docs/screenshots}" && cd "${2:-docs/screenshots}" && pwd)
docs=$(cd "$(dirname "$0")/../docs" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/game"
cd "$work/game" || exit 1
cp "$docs"/maps/*.txt maps/ 2>/dev/null
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# settings.dat: created with its defaults by a first start
./orbitane >/dev/null 2>&1 &
pid=$!
sleep 3
kill -KILL "$pid"
wait "$pid" 2>/dev/null

shot() { xwd -root -silent | convert xwd:- -crop 800x600+0+0 +repage "$out/$1.png"; }

# starts the game; $1 = fasterloading, $2 = nosplash
start() {
    sed -i "2s/.*/$1/; 5s/.*/$2/" settings.dat
    ./orbitane >"$work/log" 2>&1 &
    pid=$!
    win=
    for t in $(seq 100); do
        win=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
        [ -n "$win" ] && grep -q "Game loaded" "$work/log" && break
        sleep 0.1
    done
}
stop() {
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
}
# The game samples the button once a frame: hold it for a few frames.
press() { xdotool mousemove --window "$win" "$1" "$2" mousedown 1; sleep 0.15; xdotool mouseup 1; sleep "${3:-1.5}"; }
menu() { sleep 4.5; } # the main menu takes no clicks during its intro
park() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.5; }

printf '1111110000' >maps/Stages/progress.dat

# The loading screen half way: the game is stopped a little later each try
# until the bar has begun at its left end and not yet reached its right end.
sed -i "2s/.*/0/; 5s/.*/1/" settings.dat
for d in 0 0.02 0.04 0.06 0.08 0.1 0.12 0.15 0.18 0.22 0.26 0.3 0.35 0.4; do
    ./orbitane >"$work/log" 2>&1 &
    pid=$!
    for t in $(seq 200); do
        xdotool search --name '^Orbitane$' >/dev/null 2>&1 && break
        sleep 0.01
    done
    sleep $d
    kill -STOP "$pid"
    xwd -root -silent >"$work/load.xwd"
    kill -CONT "$pid"
    stop
    left=$(convert "xwd:$work/load.xwd" -format '%[fx:int(255*p{165,375}.g)]' info: 2>/dev/null)
    right=$(convert "xwd:$work/load.xwd" -format '%[fx:int(255*p{640,375}.g)]' info: 2>/dev/null)
    if [ "${left:-0}" -gt 100 ] && [ "${right:-255}" -lt 100 ]; then
        convert "xwd:$work/load.xwd" -crop 800x600+0+0 +repage "$out/loading.png"
        break
    fi
done

start 1 1; menu; park 600 540; shot main_menu # clear of the Replays corner
press 400 275; park 600 330; shot settings; stop
start 1 1; menu; press 400 375 6; shot credits; stop
start 1 1; menu; press 400 175; press 400 275; press 275 300 1; park 430 540; shot stage_select; stop
start 1 1; menu; press 400 175; press 400 375; press 275 250 1; park 420 430; shot survival_select
press 506 525 2; shot hiscore_table; stop
start 1 1; menu; press 400 175; press 400 475 2; park 560 200; shot custom_maps; stop

# Survival 1 with the button held and the pointer sweeping the field, until
# the game is lost: a game early on, then game over.
ingame() { # the score window of the right panel is showing
    c=$(xwd -root -silent | convert xwd:- -format '%[fx:int(255*p{700,115}.b)]' info: 2>/dev/null)
    [ -n "$c" ] && [ "$c" -gt 200 ]
}
sweep() { # $1 steps of 0.2 s with the button held; a shot named $2 at step 60
    xdotool mousemove --window "$win" 400 250 mousedown 1
    t=0
    while [ $t -lt "$1" ]; do
        xdotool mousemove --window "$win" $((200 + (t * 37) % 400)) $((120 + (t * 23) % 260))
        sleep 0.2
        t=$((t + 1))
        [ $t -eq 60 ] && [ -n "${2:-}" ] && shot "$2"
        [ $((t % 25)) -eq 0 ] && ! ingame && break
    done
    xdotool mouseup 1
}
start 1 1; menu; press 400 175; press 400 375; press 275 250 1; press 212 525 3
sweep 600 game
xdotool mousemove --window "$win" 400 590
t=0
while [ $t -lt 240 ] && ingame; do sleep 0.5; t=$((t + 1)); done
sleep 2; shot game_over
stop

# Statistics after the crowded map (written only now, to stay out of the
# custom map list above).
# A short map crowded with slow, frail enemies: a pointer sweeping the field
# blind kills enough of them for statistics bars of some length.
printf 'time\t\t40\nlives\t\t4\ndamage\t\t1\naccuracy\t1\nspeed\t\t1\nhoming\t\t1\nlevel\t\t-1\n\nCrowd\nstart\t\t1\nend\t\t34\nrate\t\t0.3\nraterandom\t20\nminrate\t\t0.3\nprogress\t0\n\ntype\t\t-1\nvalue\t\t1\nspeed\t\t0.5\nspeedrandom\t30\nsize\t\t4\nhealth\t\t1\nend\n' >maps/Showcase.txt
sed -i "2s/.*/1/; 5s/.*/1/" settings.dat
./orbitane --map Showcase >"$work/log" 2>&1 &
pid=$!
sleep 3
win=$(xdotool search --name '^Orbitane$' 2>/dev/null | head -n 1)
# Each common level opens the shop, which the held button does not answer:
# the first is the shop's picture, then damage is bought and play goes on.
shop=
for round in 1 2 3 4 5 6; do
    sweep 300
    xdotool mousemove --window "$win" 700 300
    sleep 1
    ingame && continue
    [ -z "$shop" ] && { shot shop; shop=1; }
    press 494 147 1
    ingame || break
done
sleep 7; shot stats
# The run just played, offered bottom left: the pointer on "watch", then kept.
park 110 528; shot run_offer
press 110 574 1
stop
showcase=$(sed -n 's/^Replay kept: //p' "$work/log")

# The Replays screen over a few more runs, from the simulator's bot, and
# one of a map this copy lacks: set among the shipped ones while it was
# played (so not carried inside the run), then taken away.
record() { # $1 = map, $2 = bot
    ./orbitane-sim --map "$1" --bot "$2" --max-frames 12000 \
        --record "replays/$(date +%Y-%m-%d_%H-%M-%S)_$1.replay" >/dev/null 2>&1
}
record Stage2 good
record Survival2 easy
printf 'time\t\t30\nlives\t\t3\ndamage\t\t1\naccuracy\t1\nspeed\t\t1\nhoming\t\t0\nlevel\t\t-1\n\nDrones\nstart\t\t0\nend\t\t25\nrate\t\t1\nraterandom\t20\nminrate\t\t1\nprogress\t0\n\ntype\t\t0\nvalue\t\t1\nspeed\t\t0.8\nspeedrandom\t30\nsize\t\t2\nhealth\t\t2\nend\n' >maps/Stages/Outpost.txt
record Outpost good
rm -f maps/Stages/Outpost.txt
start 1 1; menu; press 725 575 1.5; press 300 170 0.5; park 400 560; shot replays; stop

# The viewer in its first seconds: the label, the keys and the progress line.
sed -i "2s/.*/1/; 5s/.*/1/" settings.dat
./orbitane --replay "$showcase" >"$work/log" 2>&1 &
pid=$!
for t in $(seq 100); do grep -q '^Playing replay' "$work/log" && break; sleep 0.1; done
sleep 3; shot replay_viewer
stop

# An error box over the loading screen: an image gone missing.
rm -f images/particle1.png
sed -i "2s/.*/1/; 5s/.*/1/" settings.dat
./orbitane >"$work/log" 2>&1 &
pid=$!
sleep 3; shot message_box
stop

# A survival game far along, played by the simulator's bot: its picture
# before game frame 7200 (three minutes).
ORBITANE_SIM_PICTURE="7200:$work/late.bmp" ./orbitane-sim --map Survival1 --max-frames 7201 >/dev/null 2>&1
[ -f "$work/late.bmp" ] && convert "$work/late.bmp" "$out/survival_late.png"
