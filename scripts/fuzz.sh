#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs them all at once, each for a
# bounded time, from its seeds in tests/fuzz/corpus/<target>/ (every folder there names a
# target). New inputs go to a scratch folder, not into the repository; a crash is kept in
# BUILD/fuzz-artifacts/. Skipped when clang++ is missing.
#   scripts/fuzz.sh [SECONDS]      default 20; FUZZ_BUILD_DIR (build-fuzz), JOBS (5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-${FUZZ_SECONDS:-20}}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, skipped"
  exit 0
fi
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DBV_FUZZ=ON -DBV_TESTS=OFF -DBV_BENCH=OFF -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
mapfile -t targets < <(find "$root/tests/fuzz/corpus" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
work=$(mktemp -d "${TMPDIR:-/tmp}/bv-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! cmake --build "$build" -j "${JOBS:-5}" --target "${targets[@]}" >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  exit 1
fi
mkdir -p "$build/fuzz-artifacts"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-artifacts/$t-" "$work/$t" "$root/tests/fuzz/corpus/$t" >"$work/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $t : $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/$t.log" | tail -1)"
  else
    failed=1
    echo "fuzz $t : FAILED (input kept in $build/fuzz-artifacts/)"
    tail -40 "$work/$t.log"
  fi
done
exit $failed
