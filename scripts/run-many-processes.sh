#!/usr/bin/env bash
# The game service beyond one process, on one machine: a throw-away PostgreSQL cluster, three
# brainvale-service processes on it, and nginx in front of them (config/nginx/brainvale.conf).
# Prints the address to give the game ("service.api_link" / APILink) and waits; Ctrl-C (or
# SIGTERM) drains the services and stops everything, the cluster and its data included.
#   scripts/run-many-processes.sh [BUILD_DIR]      default: build (configured and built when missing)
# Environment: PORT (nginx, 8080), FIRST_SERVICE_PORT (8081: the services take it and the next
# two), CONTENT (the content pack), SMOKE=1 (log a player in through nginx, then stop).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${1:-$root/build}
port=${PORT:-8080}
first=${FIRST_SERVICE_PORT:-8081}
content=${CONTENT:-$root/content}

if [ ! -x "$build/src/server/brainvale-service" ]; then
  bash "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target brainvale-service
fi
nginx_program=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx_program" ] || { echo "nginx is missing: bash scripts/install-deps.sh installs it" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/bv-many-XXXXXX")
pids=()
stop_all() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  bash "$root/scripts/postgres-cluster.sh" stop "$work/postgres"
  rm -rf "$work"
}
trap stop_all EXIT INT TERM

bash "$root/scripts/postgres-cluster.sh" start "$work/postgres"
[ -f "$work/postgres/url" ] || { echo "PostgreSQL did not start: $(cat "$work/postgres/unavailable")" >&2; exit 1; }
cat >"$work/settings.json" <<JSON
{
  "store.url": "$(cat "$work/postgres/url")",
  "service.trusted_proxies": ["127.0.0.1"],
  "service.public_address": "http://127.0.0.1:$port/"
}
JSON
chmod 600 "$work/settings.json"  # it holds the database's password

for i in 0 1 2; do
  "$build/src/server/brainvale-service" --settings "$work/settings.json" --content "$content" \
    --data-dir "$work/unused" --port $((first + i)) >"$work/service$i.out" 2>"$work/service$i.log" &
  pids+=($!)
done
for i in 0 1 2; do
  for _ in $(seq 100); do
    grep -q '^Listening' "$work/service$i.out" 2>/dev/null && break
    sleep 0.1
  done
  grep -q '^Listening' "$work/service$i.out" || { echo "service $i did not start:" >&2; cat "$work/service$i.log" >&2; exit 1; }
done

mkdir -p "$work/nginx"
sed -e "s/127\.0\.0\.1:8080/127.0.0.1:$port/" -e "s/127\.0\.0\.1:8081/127.0.0.1:$first/" \
  -e "s/127\.0\.0\.1:8082/127.0.0.1:$((first + 1))/" -e "s/127\.0\.0\.1:8083/127.0.0.1:$((first + 2))/" \
  "$root/config/nginx/brainvale.conf" >"$work/nginx/nginx.conf"
"$nginx_program" -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' 2>"$work/nginx/start.log" &
pids+=($!)
for _ in $(seq 50); do
  curl -fs "http://127.0.0.1:$port/healthz" >/dev/null 2>&1 && break
  sleep 0.1
done
curl -fs "http://127.0.0.1:$port/healthz" >/dev/null || { echo "nginx did not start:" >&2; cat "$work/nginx/start.log" "$work/nginx/error.log" >&2; exit 1; }

echo "Game service : http://127.0.0.1:$port/api/ (nginx, three processes on ports $first-$((first + 2)), PostgreSQL on port $(cat "$work/postgres/port"))"
echo "Logs : $work/service0.log ... service2.log, $work/nginx/access.log; metrics: curl http://127.0.0.1:$first/metrics"
if [ "${SMOKE:-0}" = 1 ]; then
  curl -fs -X POST -d 'device_id=smoke-device&signup_time=now' "http://127.0.0.1:$port/api/login"
  echo
  exit 0
fi
echo "Ctrl-C stops everything."
wait "${pids[-1]}"
