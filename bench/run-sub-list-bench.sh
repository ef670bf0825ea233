#!/usr/bin/env bash
# A long sub level list in the game's own window: the Animals category (98 sub levels) opened
# from the main level list, its cards built one a frame with their pictures from the built-in
# service, and scrolled end to end with the mouse wheel while they come, on a private X server.
# Prints the frame count, the median and the longest frame from the moment the list opens, and
# how many took over 16.7 ms.
#   bench/run-sub-list-bench.sh BUILD_DIR [RENDERER]
# CATEGORY names another main level (its tile's caption).
set -euo pipefail
# shellcheck source=bench/window_game.sh
source "$(dirname "$0")/window_game.sh"
window_game_setup "$@"
category=${CATEGORY:-Animals}

# A headless start tells where Play, the category's tile and the ad's close button are.
prepare="until UI/mainScreen shown 15
advance 3
dump UI/mainScreen/playbtn
tap UI/mainScreen/playbtn
until UI/mainLevel shown 5
until UI/DailySpin shown 5
key back
until UI/mainLevel/listView/listCategory/categoryPrefab shown 5
advance 1.5
dump UI/mainLevel/listView/listCategory
tap-text UI/mainLevel/listView/listCategory $category
until Ads/adCard shown 5
dump Ads/adCard/panel/closeButton"
mapfile -t at < <("$game" --headless --data-dir "$data" --script - <<<"$prepare" 2>/dev/null | python3 -c '
import json, sys
category = sys.argv[1]
def texts(n):
    yield n.get("text", "")
    for c in n.get("children", []):
        yield from texts(c)
for line in sys.stdin:
    node = json.loads(line)
    if node.get("name") == "listCategory":
        node = next(c for c in node["children"] if category in texts(c))
    r = node["rect"]
    print("%d %d" % (r["x"] + r["w"] / 2, r["y"] + r["h"] / 2))' "$category")
[ ${#at[@]} -eq 3 ] || { echo "the headless start gave ${#at[@]} positions, not 3" >&2; exit 1; }

window_game_start
click "${at[0]}"  # Play
wait_for "Director : Push mainScreen -> mainLevel"
sleep 0.8
xvfb_key "$wid" Escape  # the daily spin the first showing opens
sleep 1.5
click "${at[1]}"  # the category
wait_for "ShowInterstitial"
sleep 1.4
click "${at[2]}"  # the ad's close button
wait_for "Director : Push mainLevel -> subLevel"
sleep 0.3
read -r lx ly < <(xvfb_view_point "$wid" 360 640)
xdotool mousemove --window "$wid" "$lx" "$ly"
xdotool click --repeat 150 --delay 25 5  # down to the end, while the cards still come
xdotool click --repeat 150 --delay 25 4  # and back up
sleep 0.5
window_game_stop

frame_figures "Director : Push mainLevel -> subLevel"
