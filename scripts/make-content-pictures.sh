#!/usr/bin/env bash
# Regenerates the content pack's PNG pictures from freely licensed SVG artwork.
# content/pictures.txt maps each picture file (below content/pictures/) to its source SVG;
# this script fetches the two npm packages into a temporary folder, converts every listed
# SVG with rsvg-convert and removes PNGs that the list no longer names. Running it twice
# gives the same files. Another list and folder may be given (the word puzzles' pictures):
#   scripts/make-content-pictures.sh [LIST OUT_FOLDER]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
list="${1:-$root/content/pictures.txt}"
out="${2:-$root/content/pictures}"

for tool in npm rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "make-content-pictures: $tool is missing (rsvg-convert: Debian package librsvg2-bin)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
npm install --prefix "$work" --ignore-scripts --no-audit --no-fund --silent @twemoji/svg@15.0.0 flag-icons@7.6.0 >/dev/null
modules="$work/node_modules"

declare -A wanted=()
while read -r picture source id _; do
  [[ -z "$picture" || "$picture" == \#* ]] && continue
  case "$source" in
    twemoji) svg="$modules/@twemoji/svg/$id.svg"; size=(-w 256 -h 256) ;;
    flag-icons) svg="$modules/flag-icons/flags/4x3/$id.svg"; size=(-w 256 -h 192) ;;
    *) echo "make-content-pictures: $picture: unknown source '$source'" >&2; exit 1 ;;
  esac
  [[ -f "$svg" ]] || { echo "make-content-pictures: $picture: no SVG $source $id" >&2; exit 1; }
  mkdir -p "$(dirname "$out/$picture")"
  rsvg-convert "${size[@]}" -f png -o "$out/$picture" "$svg"
  wanted["$picture"]=1
done <"$list"

# Drop pictures that the list no longer names, so the folder always matches it.
while IFS= read -r -d '' file; do
  rel="${file#"$out"/}"
  [[ -n "${wanted[$rel]:-}" ]] || rm -f -- "$file"
done < <(find "$out" -type f -name '*.png' -print0)
find "$out" -mindepth 1 -type d -empty -delete

echo "make-content-pictures: ${#wanted[@]} pictures in ${out#"$root"/}"
