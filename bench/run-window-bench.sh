#!/usr/bin/env bash
# Whole-process measurements of the window front end beside a minimal SDL program, on a private
# X server: start to first frame, CPU use on a still screen, peak memory, and their ratios to the
# baseline. The two programs run in turns, RUNS times each (default 7); medians are compared, as
# single starts on a shared machine vary by a third.
#   bench/run-window-bench.sh BUILD_DIR [PROGRAM [ARGS...]]
# The driver, the baseline, the still-screen program and the game are built into BUILD_DIR
# first (scripts/build.sh, which configures a new folder Release).
# PROGRAM defaults to the still-screen window program (bench/window_static) with the software
# renderer; pass another (the game) to measure it instead. Set RENDERER=accelerated to compare
# the accelerated renderer (the baseline then uses it too), STILL=seconds to change the window,
# READY=TEXT to start it when the subject prints TEXT (the baseline's is its first frame; the
# game prints its info lines with --verbose).
set -euo pipefail
build=${1:?usage: run-window-bench.sh BUILD_DIR [PROGRAM [ARGS...]]}
shift
renderer=${RENDERER:-software}
runs=${RUNS:-7}
if [ $# -eq 0 ]; then set -- "$build/bench/window_static" "$renderer"; fi
BUILD_DIR="$build" bash "$(cd "$(dirname "$0")/.." && pwd)/scripts/build.sh" window_process minimal_sdl window_static brainvale >&2
driver="$build/bench/window_process"
baseline="$build/bench/minimal_sdl"
for tool in "$driver" "$baseline" "$1"; do
  [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps.sh)" >&2; exit 1; }

# measure READY PROGRAM [ARGS...] : one run; READY empty waits for the first frame.
measure() {
  local ready=$1
  shift
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$driver" --still "${STILL:-3}" ${ready:+--ready "$ready"} -- "$@"
}

base_runs="" subject_runs=""
for _ in $(seq "$runs"); do
  base_runs+="$(measure "" "$baseline" "$renderer")"$'\n'
  subject_runs+="$(measure "${READY:-}" "$@")"$'\n'
done
# The median of one measurement over the runs.
median() {
  sed -n "s/^$1 : //p" <<<"$2" | sort -g | awk '{v[NR] = $1} END {
    if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
report() {
  echo "program : $2"
  for m in "first frame ms" "still cpu percent" "peak memory mb"; do
    echo "$m (median of $runs) : $(median "$m" "$1")"
    echo "$m (all) : $(sed -n "s/^$m : //p" <<<"$1" | tr '\n' ' ')"
  done
}
report "$base_runs" "$baseline"
report "$subject_runs" "$1"
ratio() {
  awk -v a="$(median "$1" "$subject_runs")" -v b="$(median "$1" "$base_runs")" -v floor="$2" 'BEGIN {
    if (b < floor) b = floor; printf "%.2f\n", a / b }'
}
echo "ratio first frame : $(ratio "first frame ms" 1)"
echo "ratio peak memory : $(ratio "peak memory mb" 1)"
# A sleeping baseline uses next to no CPU; its floor of 0.05 % keeps the ratio finite.
echo "ratio still cpu : $(ratio "still cpu percent" 0.05)"
