#!/usr/bin/env bash
# Both prize wheels spun in the game's own window on a private X server: from a fresh data
# folder the main level list opens the daily wheel, which is spun and its prize claimed; then
# the VIP wheel is opened from the list, spun and claimed. The game logs every frame it draws
# (--frame-times); this prints, for each wheel, the frame count, the median and the longest
# frame from the press of its spin button (its request to the service) until the collection
# pop-up opens, and how many took over 16.7 ms.
#   bench/run-wheel-bench.sh BUILD_DIR [RENDERER]
# With SHOTS=DIR it saves the window mid-spin into DIR.
set -euo pipefail
# shellcheck source=bench/window_game.sh
source "$(dirname "$0")/window_game.sh"
window_game_setup "$@"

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
window_game_positions "$XVFB_TMP/prepare" 5 <<<"$prepare"
playbtn=${at[0]} daily=${at[1]} claim=${at[2]} vip=${at[3]} vipspin=${at[4]}

window_game_start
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
window_game_stop

# The frame times from the spin's request until the collection pop-up opens.
frame_figures "api/daily_check_in" "Director : Push none -> CollectPopUP" "daily spin"
frame_figures "api/update_daily_timer" "Director : Push none -> CollectPopUP" "VIP spin"
