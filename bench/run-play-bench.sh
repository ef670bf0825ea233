#!/usr/bin/env bash
# One whole sub level played in the game's own window on a private X server: the first level of
# the first category, its answers given with the pass (each one plays the right answer's
# routine and brings the next question in), the level-complete pop-up with its stars and ad, and
# the claim back to the refreshed list. The game logs every frame it draws (--frame-times);
# this prints the frame count, the median and the longest frame from the moment the play screen
# opens until the list is back, and how many took over 16.7 ms.
#   bench/run-play-bench.sh BUILD_DIR [RENDERER]
# With SHOTS=DIR (and X_CAPTURE=<x_capture>) it saves the window at a few moments into DIR.
set -euo pipefail
build=${1:?usage: run-play-bench.sh BUILD_DIR [software|accelerated]}
renderer=${2:-software}
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$build/src/app/brainvale"
[ -x "$game" ] || { echo "missing $game" >&2; exit 1; }
source "$root/tests/frontend_sdl/xvfb_session.sh"
xvfb_require
xvfb_start

data=$XVFB_TMP/data
log=$data/brainvale.log

# A headless start first: it makes the account, gives the player a pass for every question and
# tells where the buttons are (centres in view units, y up, with the bottom banner shown).
read -r -d '' prepare <<'EOF' || true
until UI/mainScreen shown 15
set-pref PASS 30
advance 3
dump UI/mainScreen/playbtn
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
until UI/DailySpin shown 5
key back
until UI/mainLevel/listView/listCategory/categoryPrefab shown 5
advance 1.5
dump UI/mainLevel/listView/listCategory/categoryPrefab
dump UI/playArea/tools/pass
dump UI/playArea/levelComplete/panel/claim
tap UI/mainLevel/listView/listCategory/categoryPrefab
until Ads/adCard shown 5
dump Ads/adCard/panel/closeButton
advance 1.2
tap Ads/adCard/panel/closeButton
until UI/subLevel/listView/listCategory/categoryPrefab/play shown 5
frames 2
dump UI/subLevel/listView/listCategory/categoryPrefab/play
EOF
centres=$("$game" --headless --data-dir "$data" --script - <<<"$prepare" 2>/dev/null | python3 -c '
import json, sys
for line in sys.stdin:
    r = json.loads(line)["rect"]
    print("%d %d" % (r["x"] + r["w"] / 2, r["y"] + r["h"] / 2))')
mapfile -t at <<<"$centres"
[ -n "${SHOTS:-}" ] && echo "positions: ${at[*]}" >&2
[ ${#at[@]} -eq 6 ] || { echo "the headless start gave ${#at[@]} positions, not 6" >&2; exit 1; }
playbtn=${at[0]} tile=${at[1]} pass=${at[2]} claim=${at[3]} close=${at[4]} subplay=${at[5]}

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
sleep 3.6  # the title's intro, until Play can be pressed
click "$playbtn"
wait_for "Director : Push mainScreen -> mainLevel"
sleep 0.8
xvfb_key "$wid" Escape  # the daily spin the first showing opens
sleep 1.5
click "$tile"
wait_for "ShowInterstitial"
sleep 1.4
click "$close"
wait_for "Director : Push mainLevel -> subLevel"
sleep 2.0  # the overlay an ad request puts up stays three seconds
[ -n "${SHOTS:-}" ] && xvfb_capture "$wid" "$SHOTS/sub.png" >/dev/null
click "$subplay"
wait_for "Director : Push subLevel -> playArea"
sleep 0.8
for _ in $(seq 12); do
  grep -q "Level Done" "$log" && break
  click "$pass"
  sleep 1.7
  [ -n "${SHOTS:-}" ] && xvfb_capture "$wid" "$SHOTS/question.png" >/dev/null
done
wait_for "Level Done"
wait_for "ShowInterstitial" 2
sleep 1.4
click "$close"
sleep 2.0
[ -n "${SHOTS:-}" ] && xvfb_capture "$wid" "$SHOTS/complete.png" >/dev/null
click "$claim"
wait_for "Director : Pop playArea -> subLevel"
sleep 0.5
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true

# The frame times from the moment the play screen opens until the list is back, sorted.
times=$(awk '/Director : Push subLevel -> playArea/ { open = 1 }
             open && /Window frame : / { sub(/.*Window frame : /, ""); sub(/ ms.*/, ""); print }
             /Director : Pop playArea -> subLevel/ { open = 0 }' "$log" | sort -g)
[ -n "$times" ] || { echo "no frames logged while the play screen was open" >&2; exit 1; }
awk '{ t[NR] = $1; if ($1 > 1000 / 60) over++ }
     END { printf "frames %d, median %.2f ms, longest %.2f ms, over 16.7 ms: %d\n", NR, t[int((NR + 1) / 2)], t[NR], over }' <<<"$times"
