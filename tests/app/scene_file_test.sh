#!/usr/bin/env bash
# The committed scene is exactly what its generator writes, so an edit to one without the other
# fails here instead of shipping a layout nobody can regenerate.
#   scene_file_test.sh SOURCE_ROOT
set -euo pipefail
root=$1
committed=$root/assets/scene/main.json
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# -B: no __pycache__ left in the source tree.
python3 -B "$root/scripts/make-scene.py" "$tmp/main.json"
if ! cmp -s "$tmp/main.json" "$committed"; then
  diff -u "$committed" "$tmp/main.json" | head -n 40 >&2 || true
  echo "FAIL: assets/scene/main.json differs from what scripts/make-scene.py writes." >&2
  echo "Regenerate it, from the source root:" >&2
  echo "  python3 scripts/make-scene.py assets/scene/main.json" >&2
  exit 1
fi
echo "assets/scene/main.json matches scripts/make-scene.py"
