#!/usr/bin/env bash
# Installs what is missing and builds optimised programs into one folder, build-release/ (or
# BUILD_DIR): the game, the service, its operator's tool and the content linter by default, or
# the targets named.
# The folder is configured once, Release, with tests and benchmarks, so every program the
# README, docs and bench/README.md name is built there by this script; scripts/play.sh and the
# bench scripts call it. CMAKE_ARGS adds configure arguments (CI: -DBV_WERROR=ON).
#   bash scripts/build.sh                       the game, brainvale-service, brainvale-admin, brainvale-content-lint
#   bash scripts/build.sh all                   everything, benchmarks and tests included
#   BUILD_DIR=/tmp/b bash scripts/build.sh window_process minimal_sdl
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"
bash "$root/scripts/install-deps.sh"
cache="$build/CMakeCache.txt"
# shellcheck disable=SC2086
if [ ! -f "$cache" ]; then
  echo "configuring $build (Release)"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} >/dev/null
elif [ -n "${CMAKE_ARGS:-}" ] || grep -q '^BV_\(TESTS\|BENCH\):BOOL=OFF' "$cache"; then
  # A folder made with tests or benchmarks off (as scripts/play.sh once did) gets them back.
  cmake -S "$root" -B "$build" -DBV_TESTS=ON -DBV_BENCH=ON ${CMAKE_ARGS:-} >/dev/null
fi
[ $# -eq 0 ] && set -- brainvale brainvale-service brainvale-admin brainvale-content-lint
cmake --build "$build" --target "$@"
