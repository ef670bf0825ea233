#!/usr/bin/env bash
# Installs the pinned npm packages the content build and the content linter read, from the
# lock file, into tools/content/node_modules (not committed). Quiet and quick when they are
# there already. The Debian packages (scowl, wordnet-base, librsvg2-bin) come with
# scripts/install-deps.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tools="$root/tools/content"
stamp="$tools/node_modules/.installed-lock.json"
cmp -s "$tools/package-lock.json" "$stamp" 2>/dev/null && exit 0
command -v npm >/dev/null || { echo "content: npm is missing (Debian package npm or Node.js)" >&2; exit 1; }
echo "content: installing the pinned npm packages into $tools/node_modules"
npm ci --prefix "$tools" --ignore-scripts --no-audit --no-fund
cp "$tools/package-lock.json" "$stamp"
