#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them: first the whole seed
# corpus once (any failure there is a regression), then each target for
# SECONDS of fresh fuzzing, as many targets at once as there are cores.
# Finds go to build-fuzz/artifacts/.
#
#   tools/fuzz.sh                 # 20 s per target, as the test suite does
#   tools/fuzz.sh 600             # a long run: 10 minutes per target
#   tools/fuzz.sh 600 fuzz_map    # one target
#   ORBITANE_FUZZ_PICTURES=1 tools/fuzz.sh 3600 fuzz_replay_play
#                                 # replays played with the game's pictures
#
# A crash input is replayed with: build-fuzz/fuzz/fuzz_map FILE
set -u
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every fuzz/fuzz_*.cpp is a target.
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: fuzz targets skipped"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
  -DORBITANE_FUZZ=ON -DORBITANE_TESTS=OFF -DORBITANE_BENCH=OFF >/dev/null || exit 1
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}" || exit 1
if [ -n "${ORBITANE_FUZZ_PICTURES:-}" ]; then
  cmake --build build-fuzz -j"$(nproc)" --target assets >/dev/null || exit 1
fi

# The targets work in a folder of their own, so every path they get is absolute.
root=$PWD
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-fuzz/artifacts
# One target: its seeds replayed, then fresh fuzzing. The verdict goes to
# build-fuzz/TARGET.result, so targets can run side by side.
run_target() {
  local t=$1 name=${1#fuzz_}
  local seeds=("$root/fuzz/corpus/$name")
  [ "$name" = map ] && seeds+=("$root/maps/Tutorial" "$root/maps/Stages" "$root/maps/Survival")
  [ "$name" = replay ] && seeds+=("$root/tests/replays/recorded")
  local found=$root/build-fuzz/corpus/$name log=build-fuzz/$t.log result=build-fuzz/$t.result
  mkdir -p "$found"
  # Replay: every seed once, no mutation.
  if ! build-fuzz/fuzz/"$t" -runs=0 -artifact_prefix="$root/build-fuzz/artifacts/$t-" "${seeds[@]}" >"$log" 2>&1; then
    { echo "FAIL: $t on its seed corpus"; tail -n 30 "$log"; } >"$result"; return
  fi
  # New inputs land in the first folder, outside the committed corpus.
  if ! build-fuzz/fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=40000 \
      -artifact_prefix="$root/build-fuzz/artifacts/$t-" "$found" "${seeds[@]}" >>"$log" 2>&1; then
    { echo "FAIL: $t found a fault"; tail -n 40 "$log"; } >"$result"; return
  fi
  local summary rate
  summary=$(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)
  rate=$(grep -oE 'exec/s: [0-9]+' "$log" | tail -n 1)
  echo "$t: ${summary:-no summary} (${rate:-exec/s unknown}, corpus $(ls "$found" | wc -l) found)" >"$result"
}

# As many targets at once as there are cores.
cores=$(nproc)
for t in "${targets[@]}"; do
  rm -f "build-fuzz/$t.result"
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do wait -n; done
  run_target "$t" &
done
wait
status=0
for t in "${targets[@]}"; do
  if [ -f "build-fuzz/$t.result" ]; then cat "build-fuzz/$t.result"; else echo "FAIL: $t gave no verdict"; fi
  grep -q '^FAIL' "build-fuzz/$t.result" 2>/dev/null && status=1
  [ -f "build-fuzz/$t.result" ] || status=1
done
exit $status
