#!/usr/bin/env bash
# The screenshot share in the game's own window on a private X server. A headless start makes
# the account and reads where the buttons are; then the window opens the main level list and the
# settings pop-up and presses Share three times. A moment after each press (while the picture
# is being encoded) it presses the sound switch twice, so the window draws frames during the
# encode. The game logs every frame it draws (--frame-times); this prints, from the pop-up's
# opening until the last toast has gone, the frame count, the median and the longest frame and
# how many took over 16.7 ms, how many frames were drawn while a picture was being encoded,
# and the encode's own times ("Share : encoded in N ms").
# Then the share's picture is checked against the window: window_share runs the game's share
# on a still screen and the written file is compared, pixel for pixel, with the window as the
# X server shows it (png_match).
#   bench/run-share-bench.sh BUILD_DIR [RENDERER]
# BUILD_DIR needs the game, bench/window_share and bench/png_match; X_CAPTURE names the
# x_capture tool (default: BUILD_DIR/tests/frontend_sdl/x_capture).
set -euo pipefail
build=${1:?usage: run-share-bench.sh BUILD_DIR [software|accelerated]}
renderer=${2:-software}
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$build/src/app/brainvale"
export X_CAPTURE="${X_CAPTURE:-$build/tests/frontend_sdl/x_capture}"
for tool in "$game" "$build/bench/window_share" "$build/bench/png_match" "$X_CAPTURE"; do
  [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
source "$root/tests/frontend_sdl/xvfb_session.sh"
xvfb_require
xvfb_start

data=$XVFB_TMP/data
log=$data/brainvale.log

read -r -d '' prepare <<'SCRIPT' || true
until UI/mainScreen shown 15
advance 3.6
dump UI/mainScreen/playbtn
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
until UI/DailySpin shown 5
key back
advance 1
dump UI/mainLevel/header/settingButton
tap UI/mainLevel/header/settingButton
advance 0.5
dump UI/Setting/panel/shareButton
dump UI/Setting/panel/sound/soundButton
SCRIPT
centres=$("$game" --headless --data-dir "$data" --script - <<<"$prepare" 2>/dev/null | python3 -c '
import json, sys
for line in sys.stdin:
    r = json.loads(line)["rect"]
    print("%d %d" % (r["x"] + r["w"] / 2, r["y"] + r["h"] / 2))')
mapfile -t at <<<"$centres"
[ ${#at[@]} -eq 4 ] || { echo "the headless start gave ${#at[@]} positions, not 4" >&2; exit 1; }
playbtn=${at[0]} settings=${at[1]} share=${at[2]} sound=${at[3]}

wait_for() {  # wait_for PATTERN [COUNT] : until the log holds COUNT lines matching PATTERN
  local n=${2:-1}
  for _ in $(seq 400); do
    [ "$(grep -c -- "$1" "$log" 2>/dev/null || true)" -ge "$n" ] && return 0
    sleep 0.05
  done
  echo "timed out waiting for \"$1\" in the log" >&2
  return 1
}
click() {  # click "VX VY"
  local x y
  read -r x y < <(xvfb_view_point "$wid" $1)
  xvfb_click "$wid" "$x" "$y"
}

: >"$log"
"$game" --data-dir "$data" --renderer "$renderer" --frame-times 2>/dev/null &
game_pid=$!
trap 'kill "$game_pid" 2>/dev/null || true; xvfb_stop' EXIT
wid=$(xvfb_wait_window "Brainvale" 30)
wait_for "DailyTimer : "
sleep 3.6
click "$playbtn"
wait_for "Director : Push mainScreen -> mainLevel"
sleep 0.8
xvfb_key "$wid" Escape  # the daily spin the first showing opens
sleep 1.2
click "$settings"
wait_for "Director : Push none -> Setting"
sleep 0.6
for n in 1 2 3; do
  click "$share"
  wait_for "Share : captured" "$n"
  click "$sound"
  sleep 0.1
  click "$sound"
  wait_for "Share : .* and " "$n"
  sleep 0.8
done
sleep 2.2  # the last toast goes
echo "bench end" >>"$log"
[ -n "${LOG_COPY:-}" ] && cp "$log" "$LOG_COPY"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
trap 'xvfb_stop' EXIT

times=$(awk '/Director : Push none -> Setting/ { open = 1 }
             open && /Window frame : / { sub(/.*Window frame : /, ""); sub(/ ms.*/, ""); print }' "$log" | sort -g)
[ -n "$times" ] || { echo "no frames logged while the pop-up was open" >&2; exit 1; }
awk '{ t[NR] = $1; if ($1 > 1000 / 60) over++ }
     END { printf "frames %d, median %.2f ms, longest %.2f ms, over 16.7 ms: %d\n", NR, t[int((NR + 1) / 2)], t[NR], over + 0 }' <<<"$times"
during=$(awk '/Share : captured/ { open = 1 } open && /Window frame : / { n++ } /Share : encoded in/ { open = 0 } END { print n + 0 }' "$log")
encodes=$(sed -n 's/.*Share : encoded in \([0-9.]*\) ms.*/\1/p' "$log" | tr '\n' ' ')
echo "frames drawn while encoding: $during; encode times (ms): $encodes"

# The written picture against the window it was taken from.
out=$XVFB_TMP/still
mkdir -p "$out"
"$build/bench/window_share" "$out" "$renderer" >"$out/stdout" 2>/dev/null &
probe=$!
trap 'kill "$probe" 2>/dev/null || true; xvfb_stop' EXIT
wid=$(xvfb_wait_window "Brainvale" 30)
for _ in $(seq 200); do grep -q "^shared " "$out/stdout" && break; sleep 0.05; done
shared=$(sed -n 's/^shared //p' "$out/stdout")
[ -n "$shared" ] || { echo "window_share wrote no picture" >&2; exit 1; }
sleep 0.3
xvfb_capture "$wid" "$out/window.png" >/dev/null
"$build/bench/png_match" "$shared" "$out/window.png"
