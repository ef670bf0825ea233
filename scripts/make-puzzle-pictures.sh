#!/usr/bin/env bash
# Regenerates the word puzzles' PNG pictures (assets/puzzles/pictures/, listed in
# assets/puzzles/pictures.txt) from the same freely licensed SVG artwork as the content pack's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec bash "$root/scripts/make-content-pictures.sh" "$root/assets/puzzles/pictures.txt" "$root/assets/puzzles/pictures"
