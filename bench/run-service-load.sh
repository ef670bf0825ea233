#!/usr/bin/env bash
# Loopback load on the local game service (login, question set, level complete) beside the
# same HTTP stack answering a fixed body of the question-set answer's size (the ceiling), in
# one run, with both servers held to the same two cores and the load on the others.
#   bench/run-service-load.sh BUILD_DIR
# Environment: CONNECTIONS (32), DURATION seconds per scenario (5), WARM_UP seconds (1),
# SERVICE_THREADS (the service's worker threads; defaults to CONNECTIONS, as each kept-alive
# connection holds one), DATA_PARENT (folder for the temporary data folder; system temp),
# SERVICE_PROGRAM (another brainvale-service to measure; the build's own by default).
set -euo pipefail
build=${1:?usage: run-service-load.sh BUILD_DIR}
connections=${CONNECTIONS:-32}
duration=${DURATION:-5}
warm_up=${WARM_UP:-1}
service_threads=${SERVICE_THREADS:-$connections}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target brainvale-service service_load service_load_ceiling >/dev/null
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

work=$(mktemp -d "${DATA_PARENT:-${TMPDIR:-/tmp}}/bv-service-load-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a server that prints "Listening : URL" and sets server_url. Not in a subshell, so
# the clean-up sees its pid.
start_server() {
  local name=$1
  shift
  "${server_pin[@]}" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
  server_url=
  for _ in $(seq 100); do
    server_url=$(sed -n 's/^Listening : //p' "$work/$name.out")
    [ -n "$server_url" ] && return
    sleep 0.1
  done
  echo "$name did not start:" >&2
  cat "$work/$name.err" >&2
  exit 1
}

printf '{"service.threads": %d}\n' "$service_threads" >"$work/settings.json"
start_server service "${SERVICE_PROGRAM:-$build/src/server/brainvale-service}" --data-dir "$work/data" \
  --settings "$work/settings.json"
service_url=$server_url
service_pid=${pids[-1]}
body_bytes=$("$build/bench/service_load/service_load" --service "$service_url" --probe | sed -n 's/^Question set bytes : //p')
start_server ceiling "$build/bench/service_load/service_load_ceiling" --threads "$connections" --body-bytes "$body_bytes"
ceiling_url=$server_url
ceiling_pid=${pids[-1]}

echo "Service load : $build_type build, $placement"
echo "Machine : $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run (other work on the server cores lowers both sides)"
echo "Service : $service_threads worker threads, data folder on $(df --output=fstype "$work" | tail -1) ($work)"
echo "Ceiling : fixed body of $body_bytes bytes (the question-set answer's size), $connections worker threads"
"${load_pin[@]}" "$build/bench/service_load/service_load" --service "$service_url" --ceiling "$ceiling_url" \
  --service-pid "$service_pid" --ceiling-pid "$ceiling_pid" --connections "$connections" --seconds "$duration" --warm-up "$warm_up"
