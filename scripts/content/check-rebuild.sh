#!/usr/bin/env bash
# Rebuilds the content pack and the word puzzles from the pinned packages into a temporary
# folder and compares them, byte for byte, with the committed ones: the level files, the
# picture lists, ATTRIBUTION.md, the counts in content/README.md and every picture.
# Exit status 0 when all are the same, 1 with the differing files listed.
#   scripts/content/check-rebuild.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$root/scripts/content/install.sh"
python3 "$root/scripts/content/build.py" --out "$work" >/dev/null
python3 "$root/scripts/content/pictures.py" "$work/content/pictures.txt" "$work/content/pictures" >/dev/null
python3 "$root/scripts/content/pictures.py" "$work/assets/puzzles/pictures.txt" "$work/assets/puzzles/pictures" >/dev/null
status=0
for path in content/levels content/pack.json content/pictures.txt content/ATTRIBUTION.md content/README.md \
            content/pictures assets/puzzles/puzzles.json assets/puzzles/pictures.txt assets/puzzles/ATTRIBUTION.md \
            assets/puzzles/pictures; do
  if ! diff -r -q "$root/$path" "$work/$path"; then
    status=1
  fi
done
if [ "$status" -eq 0 ]; then
  echo "check-rebuild: the pack and the puzzles rebuild byte for byte"
else
  echo "check-rebuild: the committed content differs from a rebuild (run scripts/content/build.py and the picture scripts)" >&2
fi
exit "$status"
