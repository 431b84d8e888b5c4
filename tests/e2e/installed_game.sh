#!/usr/bin/env bash
# The game installed under a prefix, as a player on a shared desktop runs it:
# the install tree is left as it was, the player's files land in the home
# folder, the player's maps are played and never shadow a shipped one.
# Usage: installed_game.sh BUILD-DIR SIM-FIXTURES
set -u
build=$1 fixtures=$2
work=$(mktemp -d /tmp/orbitane-installed-XXXXXX)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

root=$work/root prefix=/opt/orbitane-test
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
bin=$root$prefix/games
for f in games/orbitane games/orbitane-sim share/games/orbitane/images/icon.bmp share/games/orbitane/maps/Stages/Stage1.txt \
         share/applications/orbitane.desktop share/icons/hicolor/256x256/apps/orbitane.png share/man/man6/orbitane.6.gz; do
  [ -e "$root$prefix/$f" ] || fail "not installed: $f"
done
for f in settings.dat images/graphic_settings.dat images/.assets-stamp maps/Stages/progress.dat; do
  [ -e "$root$prefix/share/games/orbitane/$f" ] && fail "a player's file was installed: $f"
done
grep -qx "Exec=$prefix/games/orbitane %f" "$root$prefix/share/applications/orbitane.desktop" || fail "menu entry's Exec"
# The manual names the data folder of this install, and no file it does not ship.
man_text=$(zcat "$root$prefix/share/man/man6/orbitane.6.gz")
grep -q "$prefix/share/games/orbitane/" <<<"$man_text" || fail "the man page does not name $prefix/share/games/orbitane/"
grep -q "/usr/share/games" <<<"$man_text" && fail "the man page names /usr/share/games in a $prefix install"
grep -qi "readme" <<<"$man_text" && fail "the man page refers to a README that is not installed"

# Read-only, and a listing to prove it stays so even for root.
chmod -R a-w "$root"
snapshot() { (cd "$root" && find . -printf '%p %s %m %T@\n' | sort); }
before=$(snapshot)

expected_settings=$(printf '%s\n' \
  "faster loading - disables the loading bar" 0 "" "no splash screen" 0 "" \
  "show the time in seconds it took to load the game" 0 "" \
  "show FPS:   1 = show in game   2 = show everywhere   else never show" 0 "" \
  "map debug: show time in seconds in upper left corner and the enemies' names above them" 0 "" \
  "enable map debug keys to change game speed: q = really slow, w = normal, e = fast, r = faster, t = ultrafast, y/u = 'invincibility' on/off" 0 "" \
  "show the experience goals for the next levels also in numbers" 0 "" "fullscreen" 0 "" "show particle effects" 1 "" \
  "sight:   1 = only line   2 = only circle   else both" 0 "" soundvolume 128 "" musicvolume 128 "" \
  "smooth motion:   1 = on   0 = off   else on where the display refreshes faster than 40 Hz" 2)

# start_game NAME ENV...: runs the installed game headless from an empty
# working folder until it has loaded, then ends it.
start_game() {
  local name=$1; shift
  local cwd=$work/cwd-$name log=$work/$name.log
  mkdir -p "$cwd"
  (cd "$cwd" && exec env -u XDG_DATA_HOME SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" "$bin/orbitane" >"$log" 2>&1) &
  game_pid=$!
  for _ in $(seq 1 600); do
    grep -q "^Game loaded" "$log" 2>/dev/null && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "^Game loaded" "$log" || { fail "$name: never loaded"; cat "$log"; }
  # SIGKILL: a TERM becomes a window close, which asks "Really quit?"
  kill -KILL "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; game_pid=
  grep -q "ERROR" "$log" && { fail "$name: errors in the log"; cat "$log"; }
  [ -z "$(ls -A "$cwd")" ] || fail "$name: wrote into the working folder: $(ls -A "$cwd")"
}

# 1. An empty home: ~/.local/share/orbitane is made with the defaults.
home=$work/home1; mkdir -p "$home"
start_game home HOME="$home"
player=$home/.local/share/orbitane
[ "$(cat "$player/settings.dat" 2>/dev/null)" = "$expected_settings" ] || fail "home: settings.dat not the default"
[ -f "$player/images/graphic_settings.dat" ] || fail "home: no graphic settings"
for d in maps maps/Stages maps/Survival; do [ -d "$player/$d" ] || fail "home: no $d folder"; done
grep -qF "player's files in $player/" "$work/home.log" || fail "home: log does not say where the files are"

# 2. XDG_DATA_HOME wins over HOME.
home2=$work/home2 xdg=$work/xdg; mkdir -p "$home2"
start_game xdg HOME="$home2" XDG_DATA_HOME="$xdg"
[ "$(cat "$xdg/orbitane/settings.dat" 2>/dev/null)" = "$expected_settings" ] || fail "xdg: settings.dat not the default"
[ -e "$home2/.local" ] && fail "xdg: wrote under HOME"

# 3. The player's settings are read back: a changed volume stays.
sed -i '/^soundvolume$/{n;s/.*/77/}' "$player/settings.dat"
start_game again HOME="$home"
grep -qx 77 "$player/settings.dat" || fail "again: the player's settings were replaced"

# 3b. The installed game runs on sdl12-compat where Debian keeps it beside
# classic SDL 1.2, and on the library a player's LD_LIBRARY_PATH names.
multiarch=$(gcc -print-multiarch)
if [ -e "/usr/lib/$multiarch/sdl12-compat/libSDL-1.2.so.0" ]; then
  start_game compat HOME="$home" LD_LIBRARY_PATH=
  grep -q "^SDL: sdl12-compat " "$work/compat.log" || fail "compat: not on sdl12-compat: $(grep '^SDL: ' "$work/compat.log")"
  if [ -e "/usr/lib/$multiarch/libSDL-1.2.so.0" ] && ! LD_LIBRARY_PATH= ldd "$bin/orbitane" | grep -q "/usr/lib/$multiarch/libSDL-1.2"; then
    start_game classic HOME="$home" LD_LIBRARY_PATH="/usr/lib/$multiarch"
    grep -q "^SDL: classic " "$work/classic.log" || fail "classic: LD_LIBRARY_PATH did not pick classic SDL 1.2: $(grep '^SDL: ' "$work/classic.log")"
  fi
fi

# 4. orbitane-sim from anywhere finds the player's map, and a player's file
# named like a shipped map never takes its place.
sim() { (cd "$work" && env -u XDG_DATA_HOME HOME="$home" "$bin/orbitane-sim" "$@" 2>"$work/sim.err"); }
cp "$fixtures/SimFixture.txt" "$player/maps/Mine.txt"
out=$(sim --map Mine --max-frames 400) || fail "sim: the player's map was not played: $(cat "$work/sim.err")"
grep -q "^RESULT map=Mine " <<<"$out" || fail "sim: no result for Mine"
shipped=$(sim --map Stage1 --max-frames 400 | tail -n 1)
printf 'not a map\n' > "$player/maps/Stage1.txt"
printf 'not a map\n' > "$player/maps/Stages/Stage1.txt"
shadowed=$(sim --map Stage1 --max-frames 400 | tail -n 1)
[ -n "$shipped" ] && [ "${shipped% fps=*}" = "${shadowed% fps=*}" ] || fail "sim: Stage1 shadowed: '$shipped' vs '$shadowed'"

# The worked example is installed among the maps, found by its name and
# passes the checker; a player's own copy of it takes its place.
cmp -s "$root$prefix/share/games/orbitane/maps/Nightfall.txt" "$fixtures/../../../docs/maps/Nightfall.txt" ||
  fail "the worked example is not installed as docs/maps/Nightfall.txt"
out=$(sim --check --strict Nightfall) || fail "sim: the installed example does not pass the checker: $out"
[ "$out" = "$root$prefix/share/games/orbitane/maps/Nightfall.txt: ok: 3 spawners, time 150 s, 3 lives" ] ||
  fail "sim: the installed example checks as: $out"
sed 's/^lives\t\t3/lives\t\t5/' "$root$prefix/share/games/orbitane/maps/Nightfall.txt" > "$player/maps/Nightfall.txt"
out=$(sim --check Nightfall)
[ "$out" = "$player/maps/Nightfall.txt: ok: 3 spawners, time 150 s, 5 lives" ] || fail "sim: the player's Nightfall: $out"
rm -f "$player/maps/Nightfall.txt"

# 5. A run shared with a friend: the replay of the player's own map carries
# it, the desktop knows the file by its magic word and opens it with the
# game's menu entry, which plays it in a home without that map, as
# orbitane-sim checks it there; nothing is written into the friend's maps.
sim --map Mine --seed 4 --bot good --max-frames 400 --record "$work/run.replay" >"$work/recorded.txt" ||
  fail "sim: the run was not recorded: $(cat "$work/sim.err")"
# Stopped at its frame limit, the run was left as a player leaves it.
recorded=$(tail -n 1 "$work/recorded.txt" | sed 's/ fps=[0-9]*$//; s/outcome=timeout/outcome=quit/')
cp "$work/run.replay" "$work/no-name-given"
desktop=$work/desktop
mkdir -p "$desktop/mime/packages" "$desktop/applications"
cp "$root$prefix/share/mime/packages/orbitane.xml" "$desktop/mime/packages/" || fail "no MIME type installed"
cp "$root$prefix/share/applications/orbitane.desktop" "$desktop/applications/"
XDG_DATA_DIRS=$desktop update-mime-database "$desktop/mime" || fail "update-mime-database"
update-desktop-database "$desktop/applications" || fail "update-desktop-database"
xdg() { env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION HOME="$work/home3" XDG_DATA_HOME="$work/home3/data" \
  XDG_CONFIG_HOME="$work/home3/config" XDG_DATA_DIRS="$desktop:/usr/share" xdg-mime "$@"; }
mkdir -p "$work/home3"
for f in run.replay no-name-given; do
  type=$(xdg query filetype "$work/$f")
  echo "xdg-mime query filetype $f: $type"
  [ "$type" = application/x-orbitane-replay ] || fail "xdg-mime takes $f for '$type'"
done
default=$(xdg query default application/x-orbitane-replay)
echo "xdg-mime query default application/x-orbitane-replay: $default"
[ "$default" = orbitane.desktop ] || fail "replays open with '$default'"
# The menu entry's command as a file manager runs it: %f is the file.
exec_line=$(sed -n 's/^Exec=//p' "$desktop/applications/orbitane.desktop")
read -r -a command <<<"${exec_line//%f/$work/run.replay}"
[ "${command[0]}" = "$prefix/games/orbitane" ] || fail "the menu entry runs '${command[0]}'"
command[0]=$bin/orbitane
friend=$work/friend
mkdir -p "$friend"
(cd "$work" && env -u XDG_DATA_HOME HOME="$friend" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 120 "${command[@]}" >"$work/opened.log" 2>&1)
opened=$?
[ $opened -eq 0 ] || { fail "the opened replay exited $opened"; tail -n 5 "$work/opened.log"; }
grep -qx "Playing replay $work/run.replay" "$work/opened.log" || fail "no 'Playing replay' line"
grep -qx "Replay ended: ${recorded#RESULT } (as recorded)" <<<"$(sed 's/ fps=[0-9]*//' "$work/opened.log")" ||
  { fail "the opened replay did not end as '$recorded'"; grep "^Replay ended" "$work/opened.log"; }
checked=$(cd "$work" && env -u XDG_DATA_HOME HOME="$friend" "$bin/orbitane-sim" --replay "$work/run.replay" 2>"$work/sim.err")
[ $? -eq 0 ] || fail "orbitane-sim --replay in the friend's home: $(tail -n 1 "$work/sim.err")"
echo "orbitane-sim --replay in a home without the map: $checked"
[ "${checked% fps=*}" = "${recorded% fps=*}" ] || fail "checked '$checked', recorded '$recorded'"
ls "$friend/.local/share/orbitane/maps"/*.txt >/dev/null 2>&1 && fail "the friend's maps got $(ls "$friend/.local/share/orbitane/maps")"

[ "$(snapshot)" = "$before" ] || { fail "the install tree changed"; diff <(echo "$before") <(snapshot) | head; }
[ $status -eq 0 ] && echo PASS
exit $status
