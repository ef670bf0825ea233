#!/usr/bin/env bash
# Installs what is missing, builds the game into build-release/ (scripts/build.sh) and starts it
# in a window, on the built-in game service with the bundled content. Extra arguments go to the
# game (see --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="$root/build-release" bash "$root/scripts/build.sh" brainvale
exec "$root/build-release/src/app/brainvale" "$@"
