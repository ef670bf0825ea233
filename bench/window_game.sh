# What the benches that drive the game's own window on a private X server share. Source it
# from a bench script run with `set -euo pipefail`:
#   source "$(dirname "$0")/window_game.sh"
#   window_game_setup "$@"            # BUILD_DIR [RENDERER]; sets build, renderer, game, data, log
#   window_game_positions "$data" 2 <<<"$script"   # button centres from a headless run, in at[]
#   window_game_start                 # the window up, the title ready for Play; sets game_pid, wid
#   click "${at[0]}"; wait_for "Director : Push mainScreen -> mainLevel"
#   window_game_stop
#   frame_figures "Director : Push mainScreen -> mainLevel"
# The helpers read the globals above (log, wid, ...), as the scripts are one scenario each.

# shellcheck source=tests/frontend_sdl/xvfb_session.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/frontend_sdl/xvfb_session.sh"

# window_game_setup BUILD_DIR [RENDERER] : builds the game and x_capture into BUILD_DIR
# (scripts/build.sh, which configures a new folder Release) and starts the X server.
window_game_setup() {
  build=${1:?usage: ${0##*/} BUILD_DIR [software|accelerated]}
  renderer=${2:-software}
  game="$build/src/app/brainvale"
  window_game_build brainvale x_capture
  export X_CAPTURE="${X_CAPTURE:-$build/tests/frontend_sdl/x_capture}"
  window_game_need "$game"
  xvfb_require
  xvfb_start
  data=$XVFB_TMP/data
  log=$data/brainvale.log
}

# window_game_build TARGET... : builds the targets into the bench's folder; the build's own
# lines go to standard error, so standard output keeps only the figures.
window_game_build() {
  BUILD_DIR="$build" bash "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/scripts/build.sh" "$@" >&2
}

# window_game_need TOOL... : fails early, with the path, on anything not built.
window_game_need() {
  local tool
  for tool in "$@"; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
  done
}

# window_game_positions DATA_DIR COUNT < SCRIPT : runs SCRIPT headless on DATA_DIR and puts the
# centres of the rects it dumps into at[] ("X Y" in view units, y up). The headless game lays
# the scene out as the window shows it, so the window's run needs no coordinates of its own.
window_game_positions() {
  local centres
  centres=$("$game" --headless --data-dir "$1" --script - 2>/dev/null | python3 -c '
import json, sys
for line in sys.stdin:
    r = json.loads(line)["rect"]
    print("%d %d" % (r["x"] + r["w"] / 2, r["y"] + r["h"] / 2))')
  mapfile -t at <<<"$centres"
  if [ -n "${SHOTS:-}" ]; then echo "positions: ${at[*]}" >&2; fi
  [ ${#at[@]} -eq "$2" ] || { echo "the headless start gave ${#at[@]} positions, not $2" >&2; exit 1; }
}

# wait_for PATTERN [COUNT] : until the log holds COUNT lines matching PATTERN. The log is the
# only sign of what the window has done; a fixed sleep would be too short on a busy machine.
wait_for() {
  local n=${2:-1}
  for _ in $(seq 400); do
    [ "$(grep -c -- "$1" "$log" 2>/dev/null || true)" -ge "$n" ] && return 0
    sleep 0.05
  done
  echo "timed out waiting for \"$1\" in the log" >&2
  return 1
}

# click "VX VY" : a click at a view point, wherever the window has put the view.
click() {
  local x y
  read -r x y < <(xvfb_view_point "$wid" $1)
  xvfb_click "$wid" "$x" "$y"
}

# shot FILE : with SHOTS=DIR saves the window into DIR/FILE.
shot() {
  if [ -n "${SHOTS:-}" ]; then xvfb_capture "$wid" "$SHOTS/$1" >/dev/null; fi
}

# window_game_start : the game in a window on $data, logging every frame it draws; returns
# once the title's intro is over and Play can be pressed. The log is emptied first, so that it
# holds only this run.
window_game_start() {
  mkdir -p "$data"
  : >"$log"
  "$game" --data-dir "$data" --renderer "$renderer" --frame-times 2>/dev/null &
  game_pid=$!
  trap 'kill "$game_pid" 2>/dev/null || true; xvfb_stop' EXIT
  wid=$(xvfb_wait_window "Brainvale" 30)
  wait_for "DailyTimer : "
  sleep 3.6  # the title's intro
}

# window_game_stop : ends the game, so that its log is complete.
window_game_stop() {
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  trap xvfb_stop EXIT
}

# frame_figures START [END [NAME]] : the frames logged from a line holding START until one
# holding END (or the end of the log): "frames N, median M ms, longest L ms, over 16.7 ms: K",
# after "NAME: " when given. 16.7 ms is a frame at 60 a second.
frame_figures() {
  local times
  times=$(awk -v start="$1" -v end="${2:-}" 'index($0, start) { open = 1 }
               open && /Window frame : / { sub(/.*Window frame : /, ""); sub(/ ms.*/, ""); print }
               end != "" && index($0, end) { open = 0 }' "$log" | sort -g)
  [ -n "$times" ] || { echo "${3:+$3: }no frames logged after \"$1\"" >&2; exit 1; }
  awk -v name="${3:+$3: }" '{ t[NR] = $1; if ($1 > 1000 / 60) over++ }
       END { printf "%sframes %d, median %.2f ms, longest %.2f ms, over 16.7 ms: %d\n", name, NR, t[int((NR + 1) / 2)], t[NR], over + 0 }' <<<"$times"
}
