#!/usr/bin/env bash
# Regenerates the word puzzles' PNG pictures from the same freely licensed SVG artwork as the
# content pack's. assets/puzzles/pictures.txt maps each picture file (below
# assets/puzzles/pictures/) to its source SVG; this script fetches the npm package into a
# temporary folder, converts every listed SVG with rsvg-convert at 256 x 256 and removes PNGs
# that the list no longer names. Running it twice gives the same files.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
list="$root/assets/puzzles/pictures.txt"
out="$root/assets/puzzles/pictures"

for tool in npm rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "make-puzzle-pictures: $tool is missing (rsvg-convert: Debian package librsvg2-bin)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
npm install --prefix "$work" --ignore-scripts --no-audit --no-fund --silent @twemoji/svg@15.0.0 >/dev/null
modules="$work/node_modules"

declare -A wanted=()
while read -r picture source id _; do
  [[ -z "$picture" || "$picture" == \#* ]] && continue
  [[ "$source" == twemoji ]] || { echo "make-puzzle-pictures: $picture: unknown source '$source'" >&2; exit 1; }
  svg="$modules/@twemoji/svg/$id.svg"
  [[ -f "$svg" ]] || { echo "make-puzzle-pictures: $picture: no SVG $source $id" >&2; exit 1; }
  mkdir -p "$out"
  rsvg-convert -w 256 -h 256 -f png -o "$out/$picture" "$svg"
  wanted["$picture"]=1
done <"$list"

# Drop pictures that the list no longer names, so the folder always matches it.
for file in "$out"/*.png; do
  [[ -e "$file" ]] || continue
  [[ -n "${wanted[$(basename "$file")]:-}" ]] || rm -f -- "$file"
done

echo "make-puzzle-pictures: ${#wanted[@]} pictures in assets/puzzles/pictures"
