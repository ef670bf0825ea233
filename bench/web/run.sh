#!/usr/bin/env bash
# The web game's bars (bench/web/web_bench.mjs): builds the web game and the SDL2 hello page
# with the same toolchain and flags, serves both on loopback and measures them in one run of
# Debian's headless chromium. LOADS (default 5) loads of each page for the first frame.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$root/build-web}"
export NODE_PATH=/usr/share/nodejs
bash "$root/scripts/build-web.sh"
cmake --build "$build" --target sdl_hello
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
game_port="$(free_port)"
hello_port="$(free_port)"
python3 "$root/scripts/web/serve.py" --dir "$build/site" --port "$game_port" --quiet &
game=$!
python3 "$root/scripts/web/serve.py" --dir "$build/bench/web/site" --port "$hello_port" --quiet &
hello=$!
trap 'kill "$game" "$hello" 2>/dev/null || true' EXIT
sleep 0.5
node "$root/bench/web/web_bench.mjs" "http://127.0.0.1:$game_port/" "http://127.0.0.1:$hello_port/" "$build/site/brainvale.wasm" "${LOADS:-5}"
