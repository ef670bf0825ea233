#!/usr/bin/env bash
# Honest level completions per second on the service as it is beside a baseline build of the
# service from before the ledger (the plays' minimum time, the completion limit and the ledger
# entries), in one run: the same load on each, servers held to cores 0 and 1, rounds taken in
# turn so that the machine's load falls on both alike.
#   bench/run-ledger-bench.sh BUILD_DIR
# Environment: BASELINE_REF (the git commit of the baseline; the last one before the ledger),
# BASELINE_BUILD (its build folder, kept between runs; BUILD_DIR/baseline-REF), ROUNDS (3),
# CONNECTIONS (32), ACCOUNTS per connection (1000), DURATION seconds (5), WARM_UP seconds (1),
# SERVICE_THREADS (0), DATA_PARENT (folder for the data folders; system temp).
set -euo pipefail
build=${1:?usage: run-ledger-bench.sh BUILD_DIR}
baseline_ref=${BASELINE_REF:-89b2032}
rounds=${ROUNDS:-3}
connections=${CONNECTIONS:-32}
accounts=${ACCOUNTS:-1000}
duration=${DURATION:-5}
warm_up=${WARM_UP:-1}
service_threads=${SERVICE_THREADS:-0}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
baseline_build=${BASELINE_BUILD:-$build/baseline-$baseline_ref}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target brainvale-service service_ledger_load >/dev/null
if [ ! -x "$baseline_build/src/server/brainvale-service" ]; then
  echo "building the baseline service of $baseline_ref in $baseline_build"
  mkdir -p "$baseline_build/source"
  git -C "$source_dir" archive "$baseline_ref" | tar -x -C "$baseline_build/source"
  cmake -S "$baseline_build/source" -B "$baseline_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$baseline_build" --target brainvale-service >/dev/null
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")

cores=$(nproc)
if [ "$cores" -ge 4 ]; then
  server_pin=(taskset -c 0,1)
  load_pin=(taskset -c "2-$((cores - 1))")
  placement="servers on cores 0,1, load generator on cores 2-$((cores - 1))"
else
  server_pin=()
  load_pin=()
  placement="only $cores cores: servers and load generator share them"
fi

work=$(mktemp -d "${DATA_PARENT:-${TMPDIR:-/tmp}}/bv-ledger-bench-XXXXXX")
service_pid=
cleanup() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The baseline does not know the new keys and ignores them; the account limit is off so that
# the load's accounts can be made from one address.
printf '{"service.threads": %d, "service.account_limit": 0}\n' "$service_threads" >"$work/settings.json"

# Runs one measurement: a fresh data folder, the service, the load; prints the Result line.
measure() {
  local label=$1 program=$2
  shift 2
  local data="$work/data-$label-$RANDOM"
  "${server_pin[@]}" "$program" --data-dir "$data" --settings "$work/settings.json" >"$work/service.out" 2>"$work/service.err" &
  service_pid=$!
  local url=
  for _ in $(seq 100); do
    url=$(sed -n 's/^Listening : //p' "$work/service.out")
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || { echo "$label did not start:" >&2; cat "$work/service.err" >&2; exit 1; }
  "${load_pin[@]}" "$build/bench/service_load/service_ledger_load" --service "$url" --label "$label" \
    --connections "$connections" --accounts "$accounts" --seconds "$duration" --warm-up "$warm_up" \
    --service-pid "$service_pid" "$@"
  kill "$service_pid"
  wait "$service_pid" 2>/dev/null || true
  service_pid=
  rm -rf "$data"
}

echo "Ledger bench : $build_type build, $placement"
echo "Machine : $cores cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run"
echo "Baseline : the service of $baseline_ref; data folders on $(df --output=fstype "$work" | tail -1)"
results="$work/results"
for round in $(seq "$rounds"); do
  measure baseline "$baseline_build/src/server/brainvale-service" | tee -a "$results"
  measure ledger "$build/src/server/brainvale-service" --play-ids | tee -a "$results"
  measure ledger-first-form "$build/src/server/brainvale-service" | tee -a "$results"
done

# Median pairs per second of each, and their ratios to the baseline.
python3 - "$results" <<'EOF'
import re, statistics, sys
rates, waits = {}, {}
for line in open(sys.argv[1]):
    m = re.match(r"Result (\S+) : (\d+) pairs/s.*waits (\d+)", line)
    if m:
        rates.setdefault(m.group(1), []).append(int(m.group(2)))
        waits[m.group(1)] = waits.get(m.group(1), 0) + int(m.group(3))
base = statistics.median(rates["baseline"])
for label, values in rates.items():
    med = statistics.median(values)
    print(f"{label:18} median {med:8.0f} pairs/s  ({', '.join(map(str, values))})  ratio {med / base:.3f}  waits {waits[label]}")
ratio = statistics.median(rates["ledger"]) / base
sound = all(w == 0 for w in waits.values())
print(f"Bar (honest completions with the checks within 10 % of the baseline) : {ratio * 100:.1f} % "
      + ("met" if ratio >= 0.9 and sound else "not met" + ("" if sound else " (some plays were waited for: raise ACCOUNTS)")))
EOF
