#!/usr/bin/env bash
# Both prize wheels spun in the game's own window on a private X server: from a fresh data
# folder the main level list opens the daily wheel, which is spun and its prize claimed; then
# the VIP wheel is opened from the list, spun and claimed. The game logs every frame it draws
# (--frame-times); this prints, for each wheel, the frame count, the median and the longest
# frame from the press of its spin button (its request to the service) until the collection
# pop-up opens, and how many took over 16.7 ms.
#   bench/run-wheel-bench.sh BUILD_DIR [RENDERER]
# With SHOTS=DIR (and X_CAPTURE=<x_capture>) it saves the window mid-spin into DIR.
set -euo pipefail
build=${1:?usage: run-wheel-bench.sh BUILD_DIR [software|accelerated]}
renderer=${2:-software}
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$build/src/app/brainvale"
[ -x "$game" ] || { echo "missing $game" >&2; exit 1; }
source "$root/tests/frontend_sdl/xvfb_session.sh"
xvfb_require
xvfb_start

data=$XVFB_TMP/data
log=$data/brainvale.log

# Where the buttons are (centres in view units, y up, with the bottom banner shown), read from
# a headless run on a folder of its own, so the window's run starts from a fresh installation.
read -r -d '' prepare <<'EOF2' || true
until UI/mainScreen shown 15
advance 3
dump UI/mainScreen/playbtn
dump UI/DailySpin/spinButton
dump UI/CollectPopUP/panel/claim
dump UI/mainLevel/header/vipButton
dump UI/VipSpin/panel/spinButton
EOF2
centres=$("$game" --headless --data-dir "$XVFB_TMP/prepare" --script - <<<"$prepare" 2>/dev/null | python3 -c '
import json, sys
for line in sys.stdin:
    r = json.loads(line)["rect"]
    print("%d %d" % (r["x"] + r["w"] / 2, r["y"] + r["h"] / 2))')
mapfile -t at <<<"$centres"
[ ${#at[@]} -eq 5 ] || { echo "the headless start gave ${#at[@]} positions, not 5" >&2; exit 1; }
playbtn=${at[0]} daily=${at[1]} claim=${at[2]} vip=${at[3]} vipspin=${at[4]}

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
shot() {
  if [ -n "${SHOTS:-}" ]; then xvfb_capture "$wid" "$SHOTS/$1" >/dev/null; fi
}

mkdir -p "$data"
: >"$log"
"$game" --data-dir "$data" --renderer "$renderer" --frame-times 2>/dev/null &
game_pid=$!
trap 'kill "$game_pid" 2>/dev/null || true; xvfb_stop' EXIT
wid=$(xvfb_wait_window "Brainvale" 30)
wait_for "DailyTimer : "
sleep 3.6  # the title's intro, until Play can be pressed
click "$playbtn"
wait_for "Director : Push none -> DailySpin"
sleep 0.8
click "$daily"
wait_for "daily_check_in"
sleep 1.2
shot daily-spinning.png
wait_for "Director : Push none -> CollectPopUP"
sleep 0.8
click "$claim"
wait_for "Director : Pop DailySpin"
sleep 0.8
click "$vip"
wait_for "Director : Push none -> VipSpin"
sleep 0.8
click "$vipspin"
wait_for "update_daily_timer"
sleep 1.2
shot vip-spinning.png
wait_for "Director : Push none -> CollectPopUP" 2
sleep 0.8
click "$claim"
wait_for "Director : Pop VipSpin"
sleep 0.3
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true

# The frame times from the spin's request until the collection pop-up opens, sorted.
report() {  # report NAME START_PATTERN
  local times
  times=$(awk -v start="$2" 'index($0, start) { open = 1 }
               open && /Window frame : / { sub(/.*Window frame : /, ""); sub(/ ms.*/, ""); print }
               open && /Director : Push none -> CollectPopUP/ { open = 0 }' "$log" | sort -g)
  [ -n "$times" ] || { echo "$1: no frames logged during the spin" >&2; exit 1; }
  awk -v name="$1" '{ t[NR] = $1; if ($1 > 1000 / 60) over++ }
       END { printf "%s: frames %d, median %.2f ms, longest %.2f ms, over 16.7 ms: %d\n", name, NR, t[int((NR + 1) / 2)], t[NR], over }' <<<"$times"
}
report "daily spin" "api/daily_check_in"
report "VIP spin" "api/update_daily_timer"
