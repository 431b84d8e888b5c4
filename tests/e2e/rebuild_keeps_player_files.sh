#!/usr/bin/env bash
# A rebuild refreshes the shipped data in the game folder but never touches a
# player's settings, hiscores or progress. Usage: rebuild_keeps_player_files.sh BUILD-DIR
set -u
build=$1
game=$build/game
files=(settings.dat images/graphic_settings.dat maps/Stages/progress.dat
       maps/Survival/Survival1_hiscores.dat maps/Mine_hiscores.dat)
created=()
for f in "${files[@]}"; do
  if [ ! -e "$game/$f" ]; then
    printf 'player data %s\n' "$f" > "$game/$f"
    created+=("$f")
  fi
  md5sum "$game/$f" >> "$build/player-files.md5.$$"
done
# The worked example among the player's maps is theirs once it is there:
# an edit survives the rebuild.
example=$game/maps/Nightfall.txt
[ -f "$example" ] || { echo "no worked example in the game folder"; exit 1; }
cp "$example" "$build/example.$$"
printf 'edited by the player\n' >> "$example"
md5sum "$example" >> "$build/player-files.md5.$$"
# Force the generator and the map copies to run again.
rm -f "$game/images/.assets-stamp" "$game/maps/Stages/Stage1.txt"
cmake --build "$build" --target assets maps >/dev/null
status=0
md5sum --quiet -c "$build/player-files.md5.$$" || status=1
[ -f "$game/maps/Stages/Stage1.txt" ] || { echo "shipped map not restored"; status=1; }
[ -f "$game/images/.assets-stamp" ] || { echo "assets not regenerated"; status=1; }
# A deleted example comes back with the next build.
rm -f "$example"
cmake --build "$build" --target maps >/dev/null
cmp -s "$example" "$build/example.$$" || { echo "the worked example did not come back"; status=1; }
cp "$build/example.$$" "$example"
rm -f "$build/example.$$"
for f in "${created[@]}"; do rm -f "$game/$f"; done
rm -f "$build/player-files.md5.$$"
[ $status -eq 0 ] && echo "Rebuild kept the player's files"
exit $status
