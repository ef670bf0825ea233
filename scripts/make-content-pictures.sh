#!/usr/bin/env bash
# Draws the content pack's PNG pictures from freely licensed SVG artwork.
# content/pictures.txt (written by scripts/content/build.py) maps each picture file below
# content/pictures/ to its source; this script installs the pinned npm packages
# (tools/content/package-lock.json), draws every listed picture with rsvg-convert and removes
# PNGs that the list no longer names. Running it twice gives the same files. Another list and
# folder may be given (the word puzzles' pictures):
#   scripts/make-content-pictures.sh [LIST OUT_FOLDER]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
list="${1:-$root/content/pictures.txt}"
out="${2:-$root/content/pictures}"

for tool in python3 rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "make-content-pictures: $tool is missing (rsvg-convert: Debian package librsvg2-bin)" >&2; exit 1; }
done
bash "$root/scripts/content/install.sh"
exec python3 "$root/scripts/content/pictures.py" "$list" "$out"
