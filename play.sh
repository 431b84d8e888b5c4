#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets, and starts it
# with the arguments given (./play.sh --scale 3).
set -eu
cd "$(dirname "$0")"
. ./.scripts-common.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
cd build/game
exec ./orbitane "$@"
