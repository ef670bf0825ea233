#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs all tests.
# BUILD_DIR and CMAKE_ARGS (extra configure arguments) may be set from outside. The build is
# unoptimised (quickest to compile); benchmarks want -DCMAKE_BUILD_TYPE=Release.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DBV_WERROR=ON ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
jobs="$(nproc)"
# Progress lines fitted to 120 columns (scripts/ctest-lines.py); the status stays ctest's.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 | python3 "$root/scripts/ctest-lines.py"
