#!/usr/bin/env bash
# The web game in a real browser: installs Debian's chromium and the pinned driver (npm ci in
# tests/web), builds the web game (scripts/build-web.sh, with the cached sysroot when there is
# one), serves it on loopback and plays it as a phone (play_test.mjs). Screenshots go to
# SCREENS (default build-web/screens; SCREENS=docs/screens draws the committed ones again).
# Then the folder from a host without the isolation headers (static_host_test.mjs), and, when
# the native build has brainvale-service (SERVICE, default build/src/server/), the
# same folder served by the service at /play/ against its own API (remote_test.mjs).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
site="${SITE_DIR:-$root/build-web/site}"
screens="${SCREENS:-$root/build-web/screens}"

missing=()
for p in chromium fonts-dejavu-core python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm may come from elsewhere on the machine; Debian's only when there are none.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)

[ "${BV_WEB_SKIP_BUILD:-}" = 1 ] || bash "$root/scripts/build-web.sh"

wait_for_port() {
  for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && return
    sleep 0.1
  done
}
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 "$root/scripts/web/serve.py" --dir "$site" --port "$port" --quiet &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
wait_for_port
node "$root/tests/web/play_test.mjs" "http://127.0.0.1:$port/" "$screens"

# The same folder from a host that sends no isolation headers.
kill "$server" 2>/dev/null || true
python3 "$root/scripts/web/serve.py" --dir "$site" --port "$port" --quiet --plain &
server=$!
wait_for_port
node "$root/tests/web/static_host_test.mjs" "http://127.0.0.1:$port/"

service="${SERVICE:-$root/build/src/server/brainvale-service}"
if [ ! -x "$service" ]; then
  echo "web: no $service, the page against a real service is not tried (build the native game first)"
  exit 0
fi
kill "$server" 2>/dev/null || true
data="$(mktemp -d)"
trap 'kill "$server" 2>/dev/null || true; rm -rf "$data"' EXIT
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$service" --port "$port" --data-dir "$data" --play "$site" >"$data/service.log" 2>&1 &
server=$!
wait_for_port
node "$root/tests/web/remote_test.mjs" "http://127.0.0.1:$port/play/"
