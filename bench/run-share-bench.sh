#!/usr/bin/env bash
# The screenshot share in the game's own window on a private X server. A headless start makes
# the account and reads where the buttons are; then the window opens the main level list and the
# settings pop-up and presses Share three times. A moment after each press (while the picture
# is being encoded) it presses the sound switch twice, so the window draws frames during the
# encode. The game logs every frame it draws (--frame-times); this prints, from the pop-up's
# opening until the last toast has gone, the frame count, the median and the longest frame and
# how many took over 16.7 ms, how many frames were drawn while a picture was being encoded,
# and the encode's own times ("Share : encoded in N ms").
# The capture's frame draws the view again in memory, 1024 pixels wide, and is among the frames
# measured. Last it prints the written picture's size (SHOTS=DIR keeps a copy).
#   bench/run-share-bench.sh BUILD_DIR [RENDERER]
# The game and the x_capture tool are built into BUILD_DIR first (scripts/build.sh).
set -euo pipefail
# shellcheck source=bench/window_game.sh
source "$(dirname "$0")/window_game.sh"
window_game_setup "$@"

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
window_game_positions "$data" 4 <<<"$prepare"
playbtn=${at[0]} settings=${at[1]} share=${at[2]} sound=${at[3]}

window_game_start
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
window_game_stop

frame_figures "Director : Push none -> Setting"
during=$(awk '/Share : captured/ { open = 1 } open && /Window frame : / { n++ } /Share : encoded in/ { open = 0 } END { print n + 0 }' "$log")
encodes=$(sed -n 's/.*Share : encoded in \([0-9.]*\) ms.*/\1/p' "$log" | tr '\n' ' ')
echo "frames drawn while encoding: $during; encode times (ms): $encodes"

# The picture the last share wrote: the share card filling the 1024 x 1024 square.
picture=$data/cache/_img.png
[ -f "$picture" ] || { echo "the share wrote no picture" >&2; exit 1; }
python3 - "$picture" <<'PY'
import struct, sys
head = open(sys.argv[1], "rb").read(26)
w, h = struct.unpack(">II", head[16:24])
print("picture: %d x %d, colour type %d" % (w, h, head[25]))
PY
if [ -n "${SHOTS:-}" ]; then cp "$picture" "$SHOTS/share-picture.png"; fi
