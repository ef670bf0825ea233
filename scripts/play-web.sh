#!/usr/bin/env bash
# Builds the web game (scripts/build-web.sh) and serves it on loopback: open the address it
# prints. With --lan it listens on every address of this machine, for a phone on the same
# network (see docs/web.md: a phone's browser runs the game only from a secure origin).
#   bash scripts/play-web.sh [--lan] [--port N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bind=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) bind=0.0.0.0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: bash scripts/play-web.sh [--lan] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
bash "$root/scripts/build-web.sh"
if [ "$bind" = 0.0.0.0 ]; then
  echo "On a phone on this network: http://$(hostname -I | awk '{print $1}'):$port/ (see docs/web.md, \"From a phone\")"
fi
exec python3 "$root/scripts/web/serve.py" --dir "${SITE_DIR:-$root/build-web/site}" --bind "$bind" --port "$port"
