#!/usr/bin/env bash
# Whole-process measurements of the window front end beside a minimal SDL program, in the same
# run on a private X server: start to first frame, CPU use on a still screen, peak memory, and
# their ratios to the baseline.
#   bench/run-window-bench.sh BUILD_DIR [PROGRAM [ARGS...]]
# PROGRAM defaults to the still-screen window program (bench/window_static) with the software
# renderer; pass another (the game) to measure it instead. Set RENDERER=accelerated to compare
# the accelerated renderer (the baseline then uses it too), STILL=seconds to change the window.
set -euo pipefail
build=${1:?usage: run-window-bench.sh BUILD_DIR [PROGRAM [ARGS...]]}
shift
renderer=${RENDERER:-software}
if [ $# -eq 0 ]; then set -- "$build/bench/window_static" "$renderer"; fi
driver="$build/bench/window_process"
baseline="$build/bench/minimal_sdl"
for tool in "$driver" "$baseline" "$1"; do
  [ -x "$tool" ] || { echo "missing $tool (build the window_bench targets first)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps.sh)" >&2; exit 1; }

measure() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$driver" --still "${STILL:-3}" -- "$@"
}

base=$(measure "$baseline" "$renderer")
subject=$(measure "$@")
echo "$base"
echo "$subject"
value() { sed -n "s/^$1 : //p" <<<"$2"; }
ratio() {
  awk -v a="$(value "$1" "$subject")" -v b="$(value "$1" "$base")" -v floor="$2" 'BEGIN {
    if (b < floor) b = floor; printf "%.2f\n", a / b }'
}
echo "ratio first frame : $(ratio "first frame ms" 1)"
echo "ratio peak memory : $(ratio "peak memory mb" 1)"
# A sleeping baseline uses next to no CPU; its floor of 0.05 % keeps the ratio finite.
echo "ratio still cpu : $(ratio "still cpu percent" 0.05)"
