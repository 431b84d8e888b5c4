#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: a release
# build with gcc, on classic SDL 1.2 and again on sdl12-compat, then a clang
# build under AddressSanitizer and UBSan. Both treat warnings in our own
# code as errors.
set -u
# The whole script is read before it runs, so editing it meanwhile is safe.
main() {
  cd "$(dirname "$0")"
  . ./.scripts-common.sh
  ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
  jobs=$(nproc)
  start=$(date +%s)
  mark=$start
  took() { echo "test.sh: $1 took $(( $(date +%s) - mark )) s"; mark=$(date +%s); }
  took "installing packages"

  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORBITANE_WERROR=ON >/dev/null || exit 1
  cmake --build build -j"$jobs" || exit 1
  took "release build"
  ORBITANE_EXPECT_SDL=classic ctest --test-dir build --output-on-failure -j"$jobs" || exit 1
  took "release tests on classic SDL 1.2"
  # The same suite on sdl12-compat, the SDL 1.2 that today's systems ship:
  # the same pictures, pixel for pixel, and the same games.
  # The house rules read the sources alone: the first pass checked them.
  ORBITANE_EXPECT_SDL=sdl12-compat LD_LIBRARY_PATH="$(sdl12_compat_dir)" \
    ctest --test-dir build --output-on-failure -j"$jobs" -E '^house_' || exit 1
  took "release tests on sdl12-compat"
  tests/e2e/rebuild_keeps_player_files.sh build || exit 1
  tests/e2e/package_checks.sh build || exit 1
  took "rebuild and package checks"

  # Assets are never freed by design, so leak reports would be noise.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  CC=clang CXX=clang++ cmake -S . -B build-clang-asan -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
    -DORBITANE_SANITIZE=ON -DORBITANE_BENCH=OFF -DORBITANE_WERROR=ON >/dev/null || exit 1
  cmake --build build-clang-asan -j"$jobs" || exit 1
  took "clang sanitizer build"
  # The screen pictures are compared in the gcc build only: clang's build
  # turns a few pre-rendered sprites out one shade apart.
  ctest --test-dir build-clang-asan --output-on-failure -j"$jobs" -E '^e2e_|^test_screens_pixels$|^house_' || exit 1
  took "sanitizer tests"

  # Every reader of outside files: the seed corpus replayed, then 20 s of fuzzing each.
  tools/fuzz.sh 20 || exit 1
  took "fuzzing"

  echo "All tests passed in $(( $(date +%s) - start )) s"
}
main "$@"; exit $?
