#!/usr/bin/env bash
# The main level list in the game's own window, opened for the first time (the list and its
# twenty pictures come from the built-in service) and scrolled end to end with the mouse wheel,
# on a private X server. The game logs every frame it draws (--frame-times); this prints the
# frame count, the median and the longest frame from the moment the list opens, and how many
# took over 16.7 ms.
#   bench/run-list-bench.sh BUILD_DIR [RENDERER]
set -euo pipefail
build=${1:?usage: run-list-bench.sh BUILD_DIR [software|accelerated]}
renderer=${2:-software}
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$build/src/app/brainvale"
[ -x "$game" ] || { echo "missing $game" >&2; exit 1; }
source "$root/tests/frontend_sdl/xvfb_session.sh"
xvfb_require
xvfb_start

log=$XVFB_TMP/data/brainvale.log
"$game" --data-dir "$XVFB_TMP/data" --renderer "$renderer" --frame-times 2>/dev/null &
game_pid=$!
wid=$(xvfb_wait_window "Brainvale" 30)
for _ in $(seq 300); do grep -q "DailyTimer : " "$log" 2>/dev/null && break; sleep 0.05; done
sleep 3.6  # the title's intro, until Play can be pressed
read -r px py < <(xvfb_view_point "$wid" 360 520)
xvfb_click "$wid" "$px" "$py"
for _ in $(seq 100); do grep -q "Director : Push mainScreen -> mainLevel" "$log" && break; sleep 0.05; done
sleep 0.8
xvfb_key "$wid" Escape  # the daily spin the first showing opens
sleep 1.5
read -r lx ly < <(xvfb_view_point "$wid" 360 640)
xdotool mousemove --window "$wid" "$lx" "$ly"
xdotool click --repeat 45 --delay 25 5  # down to the end
xdotool click --repeat 45 --delay 25 4  # and back up
sleep 0.5
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true

# The frame times from the moment the list opens, sorted.
times=$(awk '/Director : Push mainScreen -> mainLevel/ { open = 1 }
             open && /Window frame : / { sub(/.*Window frame : /, ""); sub(/ ms.*/, ""); print }' "$log" | sort -g)
[ -n "$times" ] || { echo "no frames logged after the list opened" >&2; exit 1; }
awk '{ t[NR] = $1; if ($1 > 1000 / 60) over++ }
     END { printf "frames %d, median %.2f ms, longest %.2f ms, over 16.7 ms: %d\n", NR, t[int((NR + 1) / 2)], t[NR], over }' <<<"$times"
