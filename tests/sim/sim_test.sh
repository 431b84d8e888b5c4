#!/bin/bash
# orbitane-sim as a map author uses it, in a throw-away copy of the game
# folder (links to the built images and sounds, the shipped maps and the
# fixtures of this folder).
#   sim_test.sh CASE SIM GAME_DIR FIXTURES
set -u
case_=$1 sim=$2 game=$3 fixtures=$4

dir=$(mktemp -d /tmp/orbitane-sim-test-XXXXXX)
trap 'rm -rf "$dir"' EXIT
ln -s "$game/images" "$dir/images"
ln -s "$game/sounds" "$dir/sounds"
mkdir -p "$dir/maps"
cp -r "$game/maps/Tutorial" "$game/maps/Stages" "$game/maps/Survival" "$dir/maps/" 2>/dev/null
rm -f "$dir"/maps/*/*.dat
cp "$fixtures"/*.txt "$dir/maps/"
cd "$dir" || exit 1

fail() { echo "FAIL: $*"; exit 1; }

# run ARGS...: sets out, err, rc
run() {
    "$sim" "$@" >"$dir/out" 2>"$dir/err"
    rc=$?
    out=$(cat "$dir/out")
    err=$(cat "$dir/err")
}

result_line() { tail -n 1 <<<"$out"; }
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }

case $case_ in
determinism)
    # The same seed plays the same game: every field but the speed agrees.
    run --map SimFixture --seed 7 --max-frames 2500
    [ $rc -eq 0 ] || fail "first run exited $rc: $err"
    first=$(result_line | sed 's/ fps=[0-9]*$//')
    grep -q '^RESULT map=SimFixture outcome=\(won\|lost\|timeout\) score=[0-9]* frames=[0-9]* lives=[0-9]* levels=[0-5],[0-5],[0-5],[0-5],[0-9]$' <<<"$first" ||
        fail "bad RESULT line: $(result_line)"
    sleep 1 # a game seeded from the calendar would now differ
    run --map SimFixture --seed 7 --max-frames 2500
    [ $rc -eq 0 ] || fail "second run exited $rc"
    second=$(result_line | sed 's/ fps=[0-9]*$//')
    [ "$first" = "$second" ] || fail "same seed, different games:
$first
$second"
    run --map SimFixture --seed 8 --max-frames 2500
    third=$(result_line | sed 's/ fps=[0-9]*$//')
    [ "$first" != "$third" ] || fail "seeds 7 and 8 played the same game: the seed is not used"
    [ "$(field score "$first")" -gt 0 ] || fail "the fixture game scored nothing: $first"
    ;;
missing_map)
    run --map NoSuchMap
    [ $rc -eq 2 ] || fail "a missing map exited $rc"
    grep -q "Couldn't find map file 'NoSuchMap.txt'" <<<"$err" || fail "no message on stderr: $err"
    grep -q '^RESULT' <<<"$out" && fail "a RESULT line for a map that was not played"
    ;;
broken_map)
    run --map SimBroken
    [ $rc -eq 2 ] || fail "a refused map exited $rc"
    grep -q "At enemy 1: value for 'size' must be an integer from 1 to 5." <<<"$err" || fail "no message on stderr: $err"
    ;;
bad_arguments)
    for args in "" "--map" "--map Stage1 --bot hard" "--map Stage1 --seed x" "--map Stage1 --max-frames 0" \
        "--map Stage1 --speed 3" "--map ThisNameIsFarTooLongForAMap"; do
        # shellcheck disable=SC2086
        run $args
        [ $rc -eq 2 ] || fail "'$args' exited $rc"
        [ -n "$err" ] || fail "'$args' said nothing"
    done
    ;;
check)
    # The checker as a program: its lines alone on standard output, the
    # game's log kept out of it, and its exit statuses.
    run --check SimBroken SimFixture
    [ $rc -eq 1 ] || fail "a refused map among good ones exited $rc"
    [ "$out" = "maps/SimBroken.txt:21: At enemy 1: value for 'size' must be an integer from 1 to 5.
maps/SimFixture.txt: ok: 3 spawners, time 30 s, 3 lives" ] || fail "unexpected output: $out"
    run --check --strict
    [ $rc -eq 1 ] || fail "every map of maps/ (SimBroken among them) exited $rc"
    [ "$(grep -c ': ok: ' <<<"$out")" -eq 15 ] || fail "not every map of maps/ was checked: $out"
    run --check --strict Stage1 SimFixture
    [ $rc -eq 0 ] || fail "good maps exited $rc: $out"
    for args in "--check --bogus" "--check --strict -x Stage1"; do
        # shellcheck disable=SC2086
        run $args
        [ $rc -eq 2 ] || fail "'$args' exited $rc"
        grep -q "usage: orbitane-sim --check" <<<"$err" || fail "'$args' gave no usage: $err"
        [ -z "$out" ] || fail "'$args' wrote to standard output: $out"
    done
    ;;
guide)
    # The checker's output that the authors' guide shows is what it prints.
    docs=$fixtures/../../../docs
    cp -r "$docs/maps/broken" "$dir/broken"
    cp "$docs/maps/Nightfall.txt" "$dir/maps/"
    for cmd in "--check Nightfall" "--check broken/"; do
        shown=$(awk -v c="$ ./orbitane-sim $cmd" '$0 == c { on = 1; next } on && (/^\$ / || /^```/) { exit } on' \
            "$docs/maps.md")
        [ -n "$shown" ] || fail "the guide does not show '$cmd'"
        # shellcheck disable=SC2086
        run $cmd
        [ "$out" = "$shown" ] || fail "'$cmd' prints
$out
and the guide shows
$shown"
    done
    ;;
example)
    # The worked example is in the game folder as the guide shows it, and
    # the checker passes it there without a warning.
    cmp -s "$game/maps/Nightfall.txt" "$fixtures/../../../docs/maps/Nightfall.txt" ||
        fail "the game folder's maps/Nightfall.txt is not the guide's"
    out=$(cd "$game" && "$sim" --check --strict Nightfall 2>/dev/null)
    rc=$?
    [ $rc -eq 0 ] || fail "the example exited $rc: $out"
    [ "$out" = "maps/Nightfall.txt: ok: 3 spawners, time 150 s, 3 lives" ] || fail "the example checks as: $out"
    ;;
balance)
    # The table's rows are the games that --map plays with the same seeds,
    # and the picture is where the report says.
    run --balance SimFixture --seeds 2 --bots easy,good --max-frames 2500 --out "$dir/pic.png"
    [ $rc -eq 0 ] || fail "exited $rc: $err"
    report=$out
    [ "$(head -n 1 <<<"$report")" = "maps/SimFixture.txt: ok: 3 spawners, time 30 s, 3 lives" ] ||
        fail "no checker line first: $report"
    grep -qx "picture: $dir/pic.png" <<<"$report" || fail "no picture line: $report"
    [ "$(head -c 8 "$dir/pic.png" | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ] || fail "not a PNG"
    grep -q "^balance: 4 games in " <<<"$err" || fail "no count of games: $err"
    run --balance SimFixture --seeds 1 --max-frames 500 --out "$dir/pic.png"
    [ $rc -eq 0 ] || fail "the three bots exited $rc: $err"
    [ "$(grep '^[a-z]* bot: ' <<<"$out" | cut -d' ' -f1 | tr '\n' ' ')" = "good easy beginner " ] ||
        fail "not the three bots by default: $out"
    run --balance SimFixture --seeds 2 --bots easy,good --max-frames 2500 --out "$dir/pic.png"
    report=$out
    [ "$(grep -c '^easy bot: \|^good bot: ' <<<"$report")" -eq 2 ] || fail "not a table per bot: $report"
    for bot in easy good; do
        table=$(sed -n "/^$bot bot: /,/^\$/p" <<<"$report")
        for seed in 1 2; do
            run --map SimFixture --bot $bot --seed $seed --max-frames 2500
            res=$(result_line)
            stats=$(grep '^STATS' <<<"$out")
            frames=$(field frames "$res")
            want=$(printf '%d:%02d' $((frames / 2400)) $(((frames / 40) % 60)))
            row=$(awk -v s=$seed '$1 == s' <<<"$table")
            read -r _ outcome time score kills shots ratio lives _ <<<"$row"
            [ "$outcome $time $score $kills $shots $lives" = \
                "$(field outcome "$res") $want $(field score "$res") $(field kills "$stats") $(field shots "$stats") $(field lives "$res")" ] ||
                fail "$bot seed $seed: row '$row' for $res $stats"
            want=$(awk -v h="$(field hits "$stats")" -v s="$(field shots "$stats")" 'BEGIN { printf "%.2f", s ? h / s : 0 }')
            [ "$ratio" = "$want" ] || fail "$bot seed $seed: hit ratio $ratio, not $want"
        done
    done
    run --balance SimBroken
    [ $rc -eq 2 ] || fail "a refused map exited $rc"
    grep -q "^maps/SimBroken.txt:21: At enemy 1" <<<"$out" || fail "no checker line: $out"
    for args in "--balance" "--balance SimFixture --seeds 0" "--balance SimFixture --bots good,hard" \
        "--balance SimFixture --bots good,good" "--balance SimFixture --jobs" "--balance SimFixture Stage1"; do
        # shellcheck disable=SC2086
        run $args
        [ $rc -eq 2 ] || fail "'$args' exited $rc"
        grep -q "usage: orbitane-sim --balance" <<<"$err" || fail "'$args' gave no usage: $err"
    done
    ;;
beginner_bot)
    # The beginner: its mistakes are drawn from the seed, so a seed plays one
    # game and another seed another; it wins the first stage, but hits less
    # than the good bot does in the same game; it buys from the top Buy.
    run --map Stage1 --seed 3 --max-frames 3000 --bot beginner
    [ $rc -eq 0 ] || fail "exited $rc: $err"
    first=$(result_line | sed 's/ fps=[0-9]*$//')
    stats=$(grep '^STATS' <<<"$out")
    [ "$(field outcome "$first")" != lost ] || fail "lost the first 75 seconds of Stage1: $first"
    [ "$(field kills "$stats")" -ge 10 ] || fail "hardly killed: $stats"
    [ "$(field bought "$stats")" = "$(field bought "$stats" | cut -d, -f1),0,0,0" ] &&
        [ "$(field bought "$stats" | cut -d, -f1)" -ge 1 ] || fail "did not buy the top skill alone: $stats"
    beginner=$(awk -v h="$(field hits "$stats")" -v s="$(field shots "$stats")" 'BEGIN { print h / s }')
    run --map Stage1 --seed 3 --max-frames 3000 --bot beginner
    [ "$(result_line | sed 's/ fps=[0-9]*$//')" = "$first" ] || fail "same seed, different games: $first"
    run --map Stage1 --seed 4 --max-frames 3000 --bot beginner
    [ "$(result_line | sed 's/ fps=[0-9]*$//')" != "$first" ] || fail "seeds 3 and 4 played the same game"
    run --map Stage1 --seed 3 --max-frames 3000 --bot good
    stats=$(grep '^STATS' <<<"$out")
    good=$(awk -v h="$(field hits "$stats")" -v s="$(field shots "$stats")" 'BEGIN { print h / s }')
    awk -v b="$beginner" -v g="$good" 'BEGIN { exit !(b < g - 0.1) }' ||
        fail "the beginner hits as well as the good bot: $beginner against $good"
    ;;
stage1_bot)
    # A short game of the first stage: the bot hits, kills, scores and buys
    # a skill through the shop's buttons.
    run --map Stage1 --seed 3 --max-frames 3000 --bot good
    [ $rc -eq 0 ] || fail "exited $rc: $err"
    res=$(result_line)
    stats=$(grep '^STATS' <<<"$out")
    [ "$(field outcome "$res")" != lost ] || fail "lost the first 75 seconds of Stage1: $res"
    [ "$(field score "$res")" -gt 1000 ] || fail "hardly scored: $res"
    [ "$(field kills "$stats")" -ge 10 ] || fail "hardly killed: $stats"
    [ "$(field hits "$stats")" -ge 10 ] || fail "hardly hit: $stats"
    bought=$(field bought "$stats" | tr ',' '+')
    [ $((bought)) -ge 1 ] || fail "bought nothing in the shop: $stats"
    [ "$(field frames "$res")" -le 3000 ] || fail "ran past its frame limit: $res"
    ;;
tutorial)
    # The tutorial's explanation pages and its waits must not trap the bot:
    # it plays the map to its end.
    run --map Tutorial --seed 2 --max-frames 12000 --bot easy
    [ $rc -eq 0 ] || fail "exited $rc: $err"
    res=$(result_line)
    [ "$(field outcome "$res")" = won ] || fail "the tutorial was not completed: $res"
    ;;
replay_check)
    # A recorded game replays to the same result, drawn or not, from a
    # relative path; a game ended by the frame limit was left by the player.
    run --map SimFixture --seed 5 --max-frames 1500 --record "$dir/fixture.replay"
    [ $rc -eq 0 ] || fail "recording exited $rc: $err"
    grep -qx "Replay saved: $dir/fixture.replay" <<<"$err" || fail "no 'Replay saved' line: $err"
    played=$(result_line | sed 's/ fps=[0-9]*$//; s/outcome=timeout/outcome=quit/')
    grep -qx "Game ended: ${played#RESULT }" <<<"$err" || fail "no 'Game ended' line for $played: $err"
    run --replay fixture.replay
    [ $rc -eq 0 ] || fail "the replay exited $rc: $err"
    [ "$(grep -c . <<<"$out")" -eq 1 ] || fail "more than the RESULT line: $out"
    [ "$(result_line | sed 's/ fps=[0-9]*$//')" = "$played" ] || fail "replayed otherwise:
$played
$(result_line)"
    export ORBITANE_SIM_DRAW=1
    run --replay "$dir/fixture.replay"
    unset ORBITANE_SIM_DRAW
    [ $rc -eq 0 ] || fail "the drawn replay exited $rc: $err"
    [ "$(result_line | sed 's/ fps=[0-9]*$//')" = "$played" ] || fail "replayed otherwise when drawn: $(result_line)"
    # The player's map goes with the replay: gone from the folder, or
    # another map of its name there, the run plays as it did, and nothing
    # is written into the maps.
    rm maps/SimFixture.txt
    run --replay fixture.replay
    [ $rc -eq 0 ] || fail "without its map the replay exited $rc: $err"
    [ "$(result_line | sed 's/ fps=[0-9]*$//')" = "$played" ] || fail "replayed otherwise from its own map: $(result_line)"
    [ ! -e maps/SimFixture.txt ] || fail "the replay's map was written into the maps"
    cp "$fixtures/SimBroken.txt" maps/SimFixture.txt
    run --replay fixture.replay
    [ $rc -eq 0 ] || fail "beside another map of its name the replay exited $rc: $err"
    cmp -s maps/SimFixture.txt "$fixtures/SimBroken.txt" || fail "the map of the folder was changed"
    ;;
replay_unusable)
    # Every file that cannot be played: exit 2, no result, one line naming it and why.
    run --map SimFixture --seed 5 --max-frames 300 --record "$dir/good.replay"
    [ $rc -eq 0 ] || fail "recording exited $rc: $err"
    size=$(stat -c %s good.replay)
    head -c $((size / 2)) good.replay >cut.replay
    printf 'time\t\t150\n' >text.replay
    : >empty.replay
    cp good.replay flipped.replay
    printf 'X' | dd of=flipped.replay bs=1 seek=$((size - 8)) conv=notrunc 2>/dev/null
    cp good.replay version.replay
    printf '\007' | dd of=version.replay bs=1 seek=8 conv=notrunc 2>/dev/null
    mkdir folder.replay
    check() { # FILE REASON
        run --replay "$1"
        [ $rc -eq 2 ] || fail "$1 exited $rc"
        [ -z "$out" ] || fail "$1 gave a result: $out"
        [ "$err" = "orbitane-sim: $1: $2" ] || fail "$1: expected 'orbitane-sim: $1: $2', got '$err'"
    }
    check cut.replay truncated
    check text.replay "not a replay"
    check empty.replay "not a replay"
    check flipped.replay corrupt
    check version.replay "unknown format version 7 (this game reads versions 1 to 2)"
    check folder.replay "cannot be read: Is a directory"
    mkfifo pipe.replay
    check pipe.replay "cannot be read: not a plain file"
    truncate -s 20M huge.replay
    check huge.replay "too large for a replay"
    check nothing.replay "cannot be read: No such file or directory"
    # A shipped map is looked up by its name, not carried: changed or gone,
    # its replay cannot play.
    mv maps/SimFixture.txt maps/Survival/SimFixture.txt
    run --map SimFixture --seed 5 --max-frames 300 --record "$dir/shipped.replay"
    [ $rc -eq 0 ] || fail "recording on a shipped map exited $rc: $err"
    echo >>maps/Survival/SimFixture.txt
    check shipped.replay "map 'SimFixture' has changed since the game was played"
    rm maps/Survival/SimFixture.txt
    check shipped.replay "map 'SimFixture' is missing"
    run --replay good.replay --seed 3
    [ $rc -eq 2 ] || fail "--replay with --seed exited $rc"
    ;;
record_targets)
    # What --record is pointed at. Anything there that is not a regular file
    # is refused before the game (exit 2, no result) and stays as it was; a
    # replay that could not be written is an exit 1 after the result.
    mkfifo pipe.replay
    mkdir folder.replay
    ln -s pipe.replay link.replay
    echo "old" >old.replay
    python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' socket.replay 2>/dev/null
    mknod null.replay c 1 3 2>/dev/null # a null device of our own, where we may
    long=$(printf 'n%.0s' $(seq 300)).replay
    # TARGET STATUS TYPE_AFTER MESSAGE (a _ stands for a space)
    while read -r target want type message; do
        [ "$type" = absent ] || [ -e "$target" ] || [ -L "$target" ] || continue
        run --map SimFixture --seed 5 --max-frames 300 --record "$target"
        [ $rc -eq "$want" ] || fail "--record $target exited $rc, wanted $want: $err"
        after=$(stat -c %F "$target" 2>/dev/null || echo absent)
        [ "$after" = "${type//_/ }" ] || fail "--record $target left a $after, wanted a ${type//_/ }"
        grep -qF -- "${message//_/ }" <<<"$err" || fail "--record $target: no '${message//_/ }' in: $err"
        if [ "$want" -eq 2 ]; then
            [ -z "$out" ] || fail "--record $target played the game: $out"
        else
            grep -q '^RESULT map=SimFixture ' <<<"$out" || fail "--record $target: no result: $out"
        fi
    done <<TARGETS
pipe.replay 2 fifo orbitane-sim:_--record_pipe.replay:_not_a_plain_file
folder.replay 2 directory orbitane-sim:_--record_folder.replay:_is_a_folder
link.replay 2 symbolic_link orbitane-sim:_--record_link.replay:_not_a_plain_file
socket.replay 2 socket orbitane-sim:_--record_socket.replay:_not_a_plain_file
null.replay 2 character_special_file orbitane-sim:_--record_null.replay:_not_a_plain_file
/nonexistent/dir/x.replay 1 absent orbitane-sim:_the_replay_was_not_written_to_/nonexistent/dir/x.replay
$long 1 absent orbitane-sim:_the_replay_was_not_written_to_$long
old.replay 0 regular_file Replay_saved:_$dir/old.replay
TARGETS
    run --replay old.replay
    [ $rc -eq 0 ] || fail "the replay written over old.replay does not play: $err"
    ;;
closed_pipe)
    # A reader that went away: the log's (standard error) or the result's
    # (standard output). The game goes on and saves its replay either way;
    # a result that could not be written is an exit 1.
    dead_pipe() { # opens fd 3 on a pipe whose reader has gone
        rm -f "$dir/fifo"
        mkfifo "$dir/fifo"
        (exec 9<"$dir/fifo") &
        exec 3>"$dir/fifo"
        wait $!
    }
    dead_pipe
    "$sim" --map SimFixture --seed 5 --max-frames 300 --record log.replay >"$dir/out" 2>&3
    rc=$?
    exec 3>&-
    [ $rc -eq 0 ] || fail "with the log's reader gone: exit $rc"
    grep -q '^RESULT map=SimFixture ' "$dir/out" || fail "with the log's reader gone: no result: $(cat "$dir/out")"
    run --replay log.replay
    [ $rc -eq 0 ] || fail "with the log's reader gone: the replay does not play: $err"
    dead_pipe
    "$sim" --map SimFixture --seed 5 --max-frames 300 --record result.replay >&3 2>"$dir/err"
    rc=$?
    exec 3>&-
    [ $rc -eq 1 ] || fail "with the result's reader gone: exit $rc"
    grep -q "orbitane-sim: could not write the result: Broken pipe" "$dir/err" ||
        fail "with the result's reader gone: $(cat "$dir/err")"
    run --replay result.replay
    [ $rc -eq 0 ] || fail "with the result's reader gone: the replay does not play: $err"
    ;;
*)
    fail "unknown case $case_"
    ;;
esac
echo "ok: $case_"
