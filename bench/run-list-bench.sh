#!/usr/bin/env bash
# The main level list in the game's own window, opened for the first time (the list and its
# twenty pictures come from the built-in service) and scrolled end to end with the mouse wheel,
# on a private X server. The game logs every frame it draws (--frame-times); this prints the
# frame count, the median and the longest frame from the moment the list opens, and how many
# took over 16.7 ms.
#   bench/run-list-bench.sh BUILD_DIR [RENDERER]
set -euo pipefail
# shellcheck source=bench/window_game.sh
source "$(dirname "$0")/window_game.sh"
window_game_setup "$@"

window_game_start
click "360 520"  # Play
wait_for "Director : Push mainScreen -> mainLevel"
sleep 0.8
xvfb_key "$wid" Escape  # the daily spin the first showing opens
sleep 1.5
read -r lx ly < <(xvfb_view_point "$wid" 360 640)
xdotool mousemove --window "$wid" "$lx" "$ly"
xdotool click --repeat 45 --delay 25 5  # down to the end
xdotool click --repeat 45 --delay 25 4  # and back up
sleep 0.5
window_game_stop

# The frame times from the moment the list opens.
frame_figures "Director : Push mainScreen -> mainLevel"
