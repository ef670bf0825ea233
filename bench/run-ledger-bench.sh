#!/usr/bin/env bash
# Honest level completions per second on the service as it is beside a baseline build of the
# service from before the ledger (the plays' minimum time, the completion pace, the ledger's
# entries), in one run. The services run side by side, each on a core of its own, under the same
# load at the same seconds, so that what else the machine does (its disk above all) falls on
# all of them alike: the ratio is taken within each round.
#   bench/run-ledger-bench.sh BUILD_DIR
# With MODE=answers it measures instead completions that carry their answer batch (how each
# question of the play went) beside the same completions without one, on two services of this
# build side by side (the batch's cost), and a third service built from BASELINE_REF (default
# 08aa985, the service before reports and answers), within one run.
# Environment: BASELINE_REF (the git commit of the baseline: the last one before the ledger),
# BASELINE_BUILD (its build folder, kept between runs; BUILD_DIR/baseline-REF), ROUNDS (3),
# CONNECTIONS per service (16), ACCOUNTS per connection (1000), DURATION seconds (5), WARM_UP
# seconds (1), SETUP seconds given to the accounts' first plays before the loads start (60),
# DATA_PARENT (folder for the data folders; system temp), MODE (ledger or answers).
set -euo pipefail
build=${1:?usage: run-ledger-bench.sh BUILD_DIR}
mode=${MODE:-ledger}
if [ "$mode" = answers ]; then baseline_ref=${BASELINE_REF:-08aa985}; else baseline_ref=${BASELINE_REF:-89b2032}; fi
rounds=${ROUNDS:-3}
connections=${CONNECTIONS:-16}
accounts=${ACCOUNTS:-1000}
duration=${DURATION:-5}
warm_up=${WARM_UP:-1}
setup=${SETUP:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
baseline_build=${BASELINE_BUILD:-$build/baseline-$baseline_ref}

BUILD_DIR="$build" bash "$source_dir/scripts/build.sh" brainvale-service service_ledger_load >/dev/null
if [ ! -x "$baseline_build/src/server/brainvale-service" ]; then
  echo "building the baseline service of $baseline_ref in $baseline_build"
  mkdir -p "$baseline_build/source"
  git -C "$source_dir" archive "$baseline_ref" | tar -x -C "$baseline_build/source"
  cmake -S "$baseline_build/source" -B "$baseline_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$baseline_build" --target brainvale-service >/dev/null
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")

if [ "$mode" = answers ]; then
  labels=(completion completion-with-answers before)
  programs=("$build/src/server/brainvale-service" "$build/src/server/brainvale-service"
            "$baseline_build/src/server/brainvale-service")
  load_flags=(--play-ids "--play-ids --answers" --play-ids)
else
  labels=(baseline ledger ledger-first-form)
  programs=("$baseline_build/src/server/brainvale-service" "$build/src/server/brainvale-service"
            "$build/src/server/brainvale-service")
  load_flags=("" --play-ids "")
fi
services=${#labels[@]}
cores=$(nproc)
if [ "$cores" -ge $((services + 3)) ]; then
  pinned=1
  load_pin=(taskset -c "$services-$((cores - 1))")
  placement="the services on cores 0-$((services - 1)), one each and another each round, the load generators on cores $services-$((cores - 1))"
else
  pinned=0
  load_pin=()
  placement="only $cores cores: services and load generators share them"
fi

work=$(mktemp -d "${DATA_PARENT:-${TMPDIR:-/tmp}}/bv-ledger-bench-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The baseline does not know the new keys and ignores them; the account limit is off so that
# the load's accounts can be made from one address.
printf '{"service.account_limit": 0}\n' >"$work/settings.json"

# Starts service i of round n and sets url. The cores turn with the rounds: a core that other
# work keeps busy slows each service in turn.
start_service() {
  local i=$1 n=$2 data=$3
  local pin=()
  [ "$pinned" = 1 ] && pin=(taskset -c $(( (i + n) % services )))
  "${pin[@]}" "${programs[$i]}" --data-dir "$data" --settings "$work/settings.json" >"$work/service-$i.out" \
    2>"$work/service-$i.err" &
  pids+=($!)
  url=
  for _ in $(seq 100); do
    url=$(sed -n 's/^Listening : //p' "$work/service-$i.out")
    [ -n "$url" ] && return
    sleep 0.1
  done
  echo "${labels[$i]} did not start:" >&2
  cat "$work/service-$i.err" >&2
  exit 1
}

# One round: the services at once, their loads starting at the same moment.
round() {
  local n=$1 i
  pids=()
  local urls=() service_pids=()
  for i in "${!labels[@]}"; do
    start_service "$i" "$n" "$work/data-$n-$i"
    urls+=("$url")
    service_pids+=("${pids[-1]}")
  done
  local start_at=$(( $(date +%s%3N) + setup * 1000 ))
  local loads=()
  for i in "${!labels[@]}"; do
    # shellcheck disable=SC2086
    "${load_pin[@]}" "$build/bench/service_load/service_ledger_load" --service "${urls[$i]}" --label "${labels[$i]}" \
      --connections "$connections" --accounts "$accounts" --seconds "$duration" --warm-up "$warm_up" \
      --service-pid "${service_pids[$i]}" --start-at "$start_at" ${load_flags[$i]} >"$work/load-$i.out" &
    loads+=($!)
  done
  for pid in "${loads[@]}"; do wait "$pid"; done
  for i in "${!labels[@]}"; do cat "$work/load-$i.out"; done
  for pid in "${pids[@]}"; do kill "$pid"; wait "$pid" 2>/dev/null || true; done
  pids=()
  rm -rf "$work"/data-"$n"-*
}

echo "Ledger bench : $build_type build, $placement"
echo "Machine : $cores cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run"
if [ "$mode" = answers ]; then
  echo "Reference : completions without answers, on the same build; before: the service of $baseline_ref; data folders on $(df --output=fstype "$work" | tail -1)"
else
  echo "Baseline : the service of $baseline_ref; data folders on $(df --output=fstype "$work" | tail -1)"
fi
results="$work/results"
for n in $(seq "$rounds"); do round "$n" | tee -a "$results"; done

# Each round's ratios to its baseline, and their medians.
# The first label is the reference; the bar is on the second.
python3 - "$results" "${labels[@]}" <<'EOF'
import re, statistics, sys
reference, measured, others = sys.argv[2], sys.argv[3], sys.argv[3:]
rounds, current = [], {}
for line in open(sys.argv[1]):
    m = re.match(r"Result (\S+) : (\d+) pairs/s.*waits (\d+)", line)
    if not m:
        continue
    if m.group(1) == reference:
        current = {}
        rounds.append(current)
    current[m.group(1)] = (int(m.group(2)), int(m.group(3)))
waits = sum(w for r in rounds for _, w in r.values())
for label in others:
    ratios = [r[label][0] / r[reference][0] for r in rounds if r.get(reference, (0,))[0] > 0 and label in r]
    print(f"{label:24} ratio to {reference} per round {', '.join(f'{x:.3f}' for x in ratios)}; median {statistics.median(ratios):.3f}")
if "before" in others:  # the answers against the service from before them, too
    ratios = [r[measured][0] / r["before"][0] for r in rounds if r.get("before", (0,))[0] > 0 and measured in r]
    print(f"{measured} ratio to before per round {', '.join(f'{x:.3f}' for x in ratios)}; median {statistics.median(ratios):.3f}")
ratio = statistics.median([r[measured][0] / r[reference][0] for r in rounds if r[reference][0] > 0])
what = "honest completions with the checks" if reference == "baseline" else "completions with their answers"
print(f"Bar ({what} within 10 % of {reference}) : {ratio * 100:.1f} % "
      + ("met" if ratio >= 0.9 and waits == 0 else "not met" + ("" if waits == 0 else " (plays were waited for: raise ACCOUNTS)")))
EOF
