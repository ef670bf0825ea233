#!/usr/bin/env bash
# One whole sub level played in the game's own window on a private X server: the first level of
# the first category, its answers given with the pass (each one plays the right answer's
# routine and brings the next question in; after the first the report card is opened from the
# question's flag and cancelled, after the second opened and a reason chosen), the
# level-complete pop-up with its stars and ad, and the claim back to the refreshed list. The
# game logs every frame it draws (--frame-times); this prints the frame count, the median and
# the longest frame from the moment the play screen opens until the list is back, and how many
# took over 16.7 ms; then the same for the frames while the report card is open.
#   bench/run-play-bench.sh BUILD_DIR [RENDERER]
# With SHOTS=DIR it saves the window at a few moments into DIR.
set -euo pipefail
# shellcheck source=bench/window_game.sh
source "$(dirname "$0")/window_game.sh"
window_game_setup "$@"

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
dump UI/playArea/ansQueArea/stage/frame/report_flag
dump UI/playArea/reportCard/panel/report_cancel
dump UI/playArea/reportCard/panel/report_reason_1
tap UI/mainLevel/listView/listCategory/categoryPrefab
until Ads/adCard shown 5
dump Ads/adCard/panel/closeButton
advance 1.2
tap Ads/adCard/panel/closeButton
until UI/subLevel/listView/listCategory/categoryPrefab/play shown 5
frames 2
dump UI/subLevel/listView/listCategory/categoryPrefab/play
EOF
window_game_positions "$data" 9 <<<"$prepare"
playbtn=${at[0]} tile=${at[1]} pass=${at[2]} claim=${at[3]} flag=${at[4]} cancel=${at[5]} reason=${at[6]}
close=${at[7]} subplay=${at[8]}

window_game_start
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
shot sub.png
click "$subplay"
wait_for "Director : Push subLevel -> playArea"
sleep 0.8
for i in $(seq 12); do
  grep -q "Level Done" "$log" && break
  click "$pass"
  if [ "$i" -le 2 ]; then
    # The card holds the play's timing: the next question comes once it has closed.
    sleep 0.3
    click "$flag"
    sleep 0.8
    shot card.png
    if [ "$i" -eq 1 ]; then click "$cancel"; else click "$reason"; fi
  fi
  sleep 1.7
  shot question.png
done
wait_for "Level Done"
wait_for "ShowInterstitial" 2
sleep 1.4
click "$close"
sleep 2.0
shot complete.png
click "$claim"
wait_for "Director : Pop playArea -> subLevel"
sleep 0.5
shot sub-done.png
window_game_stop

# The frame times from the moment the play screen opens until the list is back.
frame_figures "Director : Push subLevel -> playArea" "Director : Pop playArea -> subLevel"
frame_figures "Director : Push none -> reportCard" "Director : Pop reportCard -> none" "report card"
