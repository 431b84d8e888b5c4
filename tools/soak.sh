#!/usr/bin/env bash
# Soak test: every shipped map played by both bots for a long frame limit,
# drawing included, in the AddressSanitizer/UBSan build, so that a fault
# which shows only deep into a long game surfaces.
#
#   tools/soak.sh                 # 100000 frames (about 42 minutes of play) a game, seed 1
#   tools/soak.sh 400000 3        # longer, seeds 1-3
#
# Logs of every game stay in build-asan/soak/; any game that ends without its
# RESULT line (a sanitizer report, a crash, a hang cut by the limit) fails.
set -u
cd "$(dirname "$0")/.."
frames=${1:-100000}
seeds=${2:-1}
jobs=$(nproc)

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DORBITANE_SANITIZE=ON \
  -DORBITANE_BENCH=OFF >/dev/null || exit 1
cmake --build build-asan -j"$jobs" --target orbitane-sim assets maps || exit 1

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
game=$PWD/build-asan/game
logs=$PWD/build-asan/soak
rm -rf "$logs"
mkdir -p "$logs"
# A private game folder, so no settings or records land in the build.
dir=$(mktemp -d /tmp/orbitane-soak-XXXXXX)
trap 'rm -rf "$dir"' EXIT
ln -s "$game/images" "$dir/images"
ln -s "$game/sounds" "$dir/sounds"
mkdir -p "$dir/maps"
cp -r "$game/maps/Tutorial" "$game/maps/Stages" "$game/maps/Survival" "$dir/maps/"

for f in "$dir"/maps/*/*.txt; do
  m=$(basename "$f" .txt)
  for bot in good easy; do
    for s in $(seq 1 "$seeds"); do
      echo "$m $bot $s"
    done
  done
done >"$dir/jobs"

soak_one() {
  local log="$logs/$1-$2-$3.log"
  (cd "$dir" && "$game/orbitane-sim" --map "$1" --bot "$2" --seed "$3" --max-frames "$frames" >"$log" 2>&1)
  local status=$?
  if [ $status -ne 0 ] || ! grep -q '^RESULT ' "$log"; then
    echo "FAIL $1 $2 seed $3 (status $status): see $log"
    return 1
  fi
  grep '^RESULT ' "$log" | tail -n 1
}
export -f soak_one
export dir game logs frames
start=$(date +%s)
if xargs -P "$jobs" -L 1 bash -c 'soak_one "$@"' _ <"$dir/jobs"; then
  echo "Soak passed: $(wc -l <"$dir/jobs") games of up to $frames frames in $(( $(date +%s) - start )) s"
else
  echo "Soak FAILED"
  exit 1
fi
