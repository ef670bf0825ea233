#!/usr/bin/env bash
# Loopback load on the local game service (login, question set, the question set again with
# 1,000 trickling connections held open, level complete) beside the same HTTP stack answering a
# fixed body of the question-set answer's size (the ceiling) and nginx answering the same body,
# in one run, with the servers held to the same two cores and the load on the others.
#   bench/run-service-load.sh BUILD_DIR
# Environment: CONNECTIONS (32), DURATION seconds per scenario (5), WARM_UP seconds (1),
# SERVICE_THREADS (the service's and the ceiling's threads; 0: one per core they may use, so 2),
# TRICKLERS (1000),
# DATA_PARENT (folder for the temporary data folder; system temp), SERVICE_PROGRAM (another
# brainvale-service to measure; the build's own by default), NGINX (0 leaves nginx out),
# BASELINE_CONTENT (a content pack folder: question sets are then also served from a second
# service on that pack, in turns with the bundled pack, and the ratio printed; see bench/README.md).
# nginx is installed from Debian here when missing (this script only; CI does not need it).
set -euo pipefail
build=${1:?usage: run-service-load.sh BUILD_DIR}
connections=${CONNECTIONS:-32}
duration=${DURATION:-5}
warm_up=${WARM_UP:-1}
service_threads=${SERVICE_THREADS:-0}
tricklers=${TRICKLERS:-1000}
use_nginx=${NGINX:-1}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

BUILD_DIR="$build" bash "$source_dir/scripts/build.sh" brainvale-service service_load service_load_ceiling >/dev/null
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")

cores=$(nproc)
if [ "$cores" -ge 4 ]; then
  server_pin=(taskset -c 0,1)
  load_pin=(taskset -c "2-$((cores - 1))")
  placement="servers on cores 0,1, load generator on cores 2-$((cores - 1))"
else
  server_pin=()
  load_pin=()
  placement="only $cores cores: servers and load generator share them (no taskset), so the numbers are lower than a pinned run"
fi

if [ "$use_nginx" = 1 ] && ! command -v nginx >/dev/null 2>&1 && [ ! -x /usr/sbin/nginx ]; then
  echo "installing nginx (for the comparison only)"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends nginx >/dev/null
fi
# Both ends of the trickling connections need descriptors.
ulimit -n "$(( $(ulimit -Hn) < 8192 ? $(ulimit -Hn) : 8192 ))" 2>/dev/null || true

work=$(mktemp -d "${DATA_PARENT:-${TMPDIR:-/tmp}}/bv-service-load-XXXXXX")
pids=()
# shellcheck source=bench/service_bench_lib.sh
source "$source_dir/bench/service_bench_lib.sh"
trap cleanup EXIT
PIN=("${server_pin[@]}")

printf '{"service.threads": %d, %s}\n' "$service_threads" "$(unbounded_settings)" >"$work/settings.json"
start_server service "${SERVICE_PROGRAM:-$build/src/server/brainvale-service}" --data-dir "$work/data" \
  --settings "$work/settings.json"
service_url=$server_url
service_pid=$server_pid
body_bytes=$("$build/bench/service_load/service_load" --service "$service_url" --probe | sed -n 's/^Question set bytes : //p')
start_server ceiling "$build/bench/service_load/service_load_ceiling" --threads "$service_threads" --body-bytes "$body_bytes"
ceiling_url=$server_url
ceiling_pid=$server_pid

nginx_args=()
if [ "$use_nginx" = 1 ]; then
  start_fixed_nginx "$body_bytes"
  nginx_args=(--nginx "$nginx_url" --nginx-pid "$nginx_pid")
fi

echo "Service load : $build_type build, $placement"
echo "Machine : $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run (other work on the server cores lowers both sides)"
echo "Service : service.threads $service_threads (0: one per core it may use), data folder on $(df --output=fstype "$work" | tail -1) ($work)"
echo "Ceiling : fixed body of $body_bytes bytes (the question-set answer's size), the service's HTTP server with the same threads"
[ "$use_nginx" = 1 ] && echo "nginx : $nginx_version, 2 worker processes, the same body"
"${load_pin[@]}" "$build/bench/service_load/service_load" --service "$service_url" --ceiling "$ceiling_url" \
  --service-pid "$service_pid" --ceiling-pid "$ceiling_pid" "${nginx_args[@]}" --tricklers "$tricklers" --connections "$connections" --seconds "$duration" --warm-up "$warm_up"

# Question sets from the bundled pack beside the same from another pack, in turns, one service
# at a time on the server cores.
if [ -n "${BASELINE_CONTENT:-}" ]; then
  start_server baseline "${SERVICE_PROGRAM:-$build/src/server/brainvale-service}" --data-dir "$work/baseline-data" \
    --settings "$work/settings.json" --content "$BASELINE_CONTENT"
  baseline_url=$server_url
  rate() {
    "${load_pin[@]}" "$build/bench/service_load/service_load" --service "$1" --only "question set" \
      --connections "$connections" --seconds "$duration" --warm-up "$warm_up" | awk '$1 == "question" && $2 == "set" {print $4}'
  }
  echo "Question sets, bundled pack ($(find "$source_dir/content/levels" -name '*.json' | wc -l) level files) beside $BASELINE_CONTENT, in turns:"
  for turn in 1 2; do
    bundled=$(rate "$service_url")
    baseline=$(rate "$baseline_url")
    echo "  turn $turn : bundled $bundled/s, baseline $baseline/s, ratio baseline/bundled $(awk -v a="$baseline" -v b="$bundled" 'BEGIN {printf "%.3f", a / b}')"
  done
fi
