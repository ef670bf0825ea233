#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window, on the built-in game
# service with the bundled content. Extra arguments go to the game (see --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBV_TESTS=OFF -DBV_BENCH=OFF >/dev/null
cmake --build "$root/build-release" --target brainvale
exec "$root/build-release/src/app/brainvale" "$@"
