#!/usr/bin/env bash
# The bars of the game service beyond one machine, in one run, each a ratio of two loads
# measured minutes apart on the same cores (bench/README.md, "Service scale"):
#   1. the service's HTTP server answering a fixed body, beside nginx answering it; question
#      sets beside that ceiling                                                (bars 0.8, 0.8)
#   2. level completions on SQLite beside the service as it was (BASELINE, built from git) (5x)
#   3. the main level list's p99 beside 64 clients creating accounts, beside its idle p99  (3x)
#   4. question sets on PostgreSQL (over its Unix socket): four processes beside one (3x), one
#      beside the same process on SQLite (0.5)
#   bench/run-service-scale.sh BUILD_DIR           e.g. build-rel, configured Release
# Environment: CONNECTIONS (32), DURATION s (5), WARM_UP s (1), CREATORS (64), PARTS
# ("http sqlite lists postgres"), BASELINE (89b2032: main before these changes), BASELINE_BUILD
# (BUILD_DIR/baseline), DATA_PARENT (system temp). Cores, on a machine of 15 or more: the
# SQLite servers on 0-1 and the load on 2-14; for PostgreSQL, each service process on a core
# of its own (0-3), the cluster on 4-11 and the load on 12-14. With fewer cores nothing is
# pinned, and the script says so.
set -euo pipefail
build=${1:?usage: run-service-scale.sh BUILD_DIR}
connections=${CONNECTIONS:-32}
duration=${DURATION:-5}
warm_up=${WARM_UP:-1}
creators=${CREATORS:-64}
parts=${PARTS:-http sqlite lists postgres}
baseline=${BASELINE:-89b2032}
baseline_build=${BASELINE_BUILD:-$build/baseline}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

BUILD_DIR="$build" bash "$source_dir/scripts/build.sh" brainvale-service service_load service_load_ceiling >/dev/null
load=$build/bench/service_load/service_load
service=$build/src/server/brainvale-service

cores=$(nproc)
if [ "$cores" -ge 15 ]; then
  sqlite_pin=(taskset -c 0,1) load_pin=(taskset -c 2-14)
  pg_pin=(taskset -c 4-11) pg_load_pin=(taskset -c 12-14)
  placement="SQLite servers on cores 0-1, load on 2-14; PostgreSQL cluster on 4-11, each service process on one of 0-3, load on 12-14"
else
  sqlite_pin=() load_pin=() pg_pin=() pg_load_pin=()
  placement="only $cores cores: nothing pinned, servers and load share them"
fi
process_pin() { if [ "$cores" -ge 15 ]; then PIN=(taskset -c "$1"); else PIN=(); fi; }
ulimit -n "$(( $(ulimit -Hn) < 8192 ? $(ulimit -Hn) : 8192 ))" 2>/dev/null || true

work=$(mktemp -d "${DATA_PARENT:-${TMPDIR:-/tmp}}/bv-service-scale-XXXXXX")
pids=()
# shellcheck source=bench/service_bench_lib.sh
source "$source_dir/bench/service_bench_lib.sh"
stop_everything() {
  cleanup_cluster=${cluster_started:-0}
  [ "$cleanup_cluster" = 1 ] && bash "$source_dir/scripts/postgres-cluster.sh" stop "$work/postgres"
  cleanup
}
trap stop_everything EXIT

# The figure of one column of a row of service_load's table: row_value FILE ROW COLUMN
# (columns: 1 per second, 2 p50, 3 p99, 4 max).
row_value() {
  awk -v row="$2" -v col="$3" '
    index($0, row) == 1 { rest = substr($0, length(row) + 1); n = split(rest, f, " "); print f[col + 1]; exit }' "$1"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
verdict() { awk -v r="$1" -v bar="$2" -v dir="$3" 'BEGIN { ok = (dir == "min") ? r >= bar : r <= bar; print (ok ? "met" : "not met") }'; }
# CPU seconds the PostgreSQL cluster has used so far: its postmaster and all its children.
pg_cpu_s() {
  local master ticks
  master=$(head -1 "$(cat "$work/postgres/data")/cluster/postmaster.pid")
  ticks=$(getconf CLK_TCK)
  { echo "$master"; ps -o pid= --ppid "$master"; } | while read -r p; do
    [ -r "/proc/$p/stat" ] && awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$p/stat"
  done | awk -v t="$ticks" '{ s += $1 } END { printf "%.2f", s / t }'
}
# CPU seconds the given processes (and their threads) have used so far.
processes_cpu_s() {
  local ticks
  ticks=$(getconf CLK_TCK)
  for p in "$@"; do
    [ -r "/proc/$p/stat" ] && awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$p/stat"
  done | awk -v t="$ticks" '{ s += $1 } END { printf "%.2f", s / t }'
}
settings_file() {  # settings_file NAME EXTRA-JSON
  printf '{"service.threads": 0, %s%s}\n' "$(unbounded_settings)" "${2:+, $2}" >"$work/$1.json"
  echo "$work/$1.json"
}
measure() {  # measure NAME PIN-ARRAY-NAME service_load ARGS...
  local name=$1 pin_name=$2[@]
  shift 2
  "${!pin_name}" "$load" --connections "$connections" --seconds "$duration" --warm-up "$warm_up" "$@" >"$work/$name.table"
  sed -n '/^scenario/,$p' "$work/$name.table" | grep -v '^(' | grep -v '^ starved\| or a request'
}

echo "Service scale : $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt") build, $cores cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Placement : $placement"
summary=()

if [[ " $parts " == *" http "* ]]; then
  PIN=("${sqlite_pin[@]}")
  start_server service "$service" --data-dir "$work/data-http" --settings "$(settings_file http)"
  url=$server_url pid=$server_pid
  bytes=$("$load" --service "$url" --probe | sed -n 's/^Question set bytes : //p')
  start_server ceiling "$build/bench/service_load/service_load_ceiling" --body-bytes "$bytes"
  ceiling_url=$server_url ceiling_pid=$server_pid
  start_fixed_nginx "$bytes"
  echo
  echo "== 1. HTTP: ceiling (fixed body of $bytes bytes on the service's HTTP server) beside $nginx_version, question sets beside the ceiling"
  measure http load_pin --service "$url" --service-pid "$pid" --ceiling "$ceiling_url" --ceiling-pid "$ceiling_pid" \
    --nginx "$nginx_url" --nginx-pid "$nginx_pid" --only "ceiling,nginx,question set"
  c=$(row_value "$work/http.table" ceiling 1) n=$(row_value "$work/http.table" nginx 1) q=$(row_value "$work/http.table" "question set" 1)
  summary+=("ceiling / nginx = $(ratio "$c" "$n") (bar 0.8: $(verdict "$(ratio "$c" "$n")" 0.8 min))")
  summary+=("question set / ceiling = $(ratio "$q" "$c") (bar 0.8: $(verdict "$(ratio "$q" "$c")" 0.8 min))")
  cleanup; mkdir -p "$work"; pids=()
fi

if [[ " $parts " == *" sqlite "* ]]; then
  if [ ! -x "$baseline_build/src/server/brainvale-service" ] || [ "$(cat "$baseline_build/.revision" 2>/dev/null)" != "$baseline" ]; then
    echo "building the baseline service ($baseline) in $baseline_build"
    rm -rf "$baseline_build/source"
    mkdir -p "$baseline_build/source"
    git -C "$source_dir" archive "$baseline" | tar -x -C "$baseline_build/source"
    cmake -S "$baseline_build/source" -B "$baseline_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBV_TESTS=OFF -DBV_BENCH=OFF >/dev/null
    cmake --build "$baseline_build" --target brainvale-service >/dev/null
    echo "$baseline" >"$baseline_build/.revision"
  fi
  PIN=("${sqlite_pin[@]}")
  echo
  echo "== 2. Level completions on SQLite (a question set and its completion, each answered write synced) beside $baseline"
  start_server baseline "$baseline_build/src/server/brainvale-service" --data-dir "$work/data-baseline" --settings "$(settings_file baseline)"
  measure baseline load_pin --service "$server_url" --service-pid "$server_pid" --only "level complete" | sed 's/^level complete  /baseline pairs  /'
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
  start_server now "$service" --data-dir "$work/data-now" --settings "$(settings_file now)"
  measure now load_pin --service "$server_url" --service-pid "$server_pid" --only "level complete" | tail -1
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
  b=$(row_value "$work/baseline.table" "level complete" 1) now=$(row_value "$work/now.table" "level complete" 1)
  summary+=("level completions / $baseline's = $(ratio "$now" "$b") (bar 5: $(verdict "$(ratio "$now" "$b")" 5 min))")
fi

if [[ " $parts " == *" lists "* ]]; then
  PIN=("${sqlite_pin[@]}")
  echo
  echo "== 3. The main level list (4 connections, 1 ms between requests) idle, then beside $creators connections creating accounts"
  start_server lists "$service" --data-dir "$work/data-lists" --settings "$(settings_file lists '"service.access_log": false')"
  measure lists load_pin --service "$server_url" --service-pid "$server_pid" --only "main levels" --creators "$creators"
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
  idle=$(row_value "$work/lists.table" "main levels " 3) busy=$(row_value "$work/lists.table" "main levels, $creators creating" 3)
  summary+=("main level list p99 beside $creators creating / idle = $(ratio "$busy" "$idle") (bar 3: $(verdict "$(ratio "$busy" "$idle")" 3 max))")
fi

if [[ " $parts " == *" postgres "* ]]; then
  echo
  echo "== 4. Question sets on PostgreSQL: one process on core 0 ($connections connections), four on cores 0-3 ($((connections * 4))); one on SQLite on core 0"
  "${pg_pin[@]}" bash "$source_dir/scripts/postgres-cluster.sh" start "$work/postgres" 400 >/dev/null
  cluster_started=1
  [ -f "$work/postgres/url" ] || { echo "PostgreSQL did not start: $(cat "$work/postgres/unavailable")" >&2; exit 1; }
  # Over the cluster's Unix socket: on one machine loopback TCP would charge the service the
  # kernel's work for both ends of every round trip.
  pg_url=$(cat "$work/postgres/socket_url")
  pg_settings=$(settings_file pg "\"store.url\": \"$pg_url\", \"store.pool_size\": 32, \"service.access_log\": false")
  process_pin 0
  start_server pg1 "$service" --data-dir "$work/unused" --settings "$pg_settings"
  before=$(pg_cpu_s)
  measure pg1 pg_load_pin --service "$server_url" --service-pid "$server_pid" --only "question set" | sed 's/^question set   /1 process, PG  /'
  echo "PostgreSQL: $(awk -v a="$before" -v b="$(pg_cpu_s)" -v s="$duration" -v w="$warm_up" 'BEGIN { printf "%.2f", (b - a) / (s + w) }') cores"
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
  urls=() four_pids=()
  for core in 0 1 2 3; do
    process_pin "$core"
    start_server "pg4-$core" "$service" --data-dir "$work/unused" --settings "$pg_settings"
    urls+=("$server_url") four_pids+=("$server_pid")
  done
  before=$(pg_cpu_s) services_before=$(processes_cpu_s "${four_pids[@]}")
  # Four times the players: the same 32 spread over four processes would wait on round trips,
  # not on the processes.
  measure pg4 pg_load_pin --service "$(IFS=,; echo "${urls[*]}")" --only "question set" --connections $((connections * 4)) |
    tail -1 | sed 's/^question set   /4 processes, PG/'
  echo "PostgreSQL: $(awk -v a="$before" -v b="$(pg_cpu_s)" -v s="$duration" -v w="$warm_up" 'BEGIN { printf "%.2f", (b - a) / (s + w) }') cores"
  # What the four got of their four cores: less than 4 when something else runs there too.
  echo "The four service processes: $(awk -v a="$services_before" -v b="$(processes_cpu_s "${four_pids[@]}")" -v s="$duration" -v w="$warm_up" 'BEGIN { printf "%.2f", (b - a) / (s + w) }') cores"
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  process_pin 0
  start_server sqlite1 "$service" --data-dir "$work/data-sqlite1" --settings "$(settings_file sqlite1 '"service.access_log": false')"
  measure sqlite1 pg_load_pin --service "$server_url" --service-pid "$server_pid" --only "question set" | tail -1 | sed 's/^question set   /1 process, SQL /'
  one=$(row_value "$work/pg1.table" "question set" 1) four=$(row_value "$work/pg4.table" "question set" 1)
  lite=$(row_value "$work/sqlite1.table" "question set" 1)
  summary+=("question sets, 4 processes / 1 on PostgreSQL = $(ratio "$four" "$one") (bar 3: $(verdict "$(ratio "$four" "$one")" 3 min))")
  summary+=("question sets, 1 process on PostgreSQL / on SQLite = $(ratio "$one" "$lite") (bar 0.5: $(verdict "$(ratio "$one" "$lite")" 0.5 min))")
fi

echo
echo "== Bars"
for line in "${summary[@]}"; do echo "$line"; done
