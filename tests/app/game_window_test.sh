#!/usr/bin/env bash
# The game itself in a window on a private X server: it starts on the built-in service once its
# first frame is shown, draws a frame that is not blank, and a click on the title screen's Play
# button reaches the same handler as the script driver's tap (the push to the main level list);
# Escape goes back. A built-in service that cannot start stops the game with its reason.
#   game_window_test.sh GAME X_CAPTURE
set -euo pipefail
game=$1
export X_CAPTURE=$2
source "$(dirname "$0")/../frontend_sdl/xvfb_session.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb_require
xvfb_start

fail() { echo "FAIL: $*" >&2; tail -n 20 "$XVFB_TMP/data/brainvale.log" >&2 2>/dev/null || true; exit 1; }
log=$XVFB_TMP/data/brainvale.log
"$game" --data-dir "$XVFB_TMP/data" 2>"$XVFB_TMP/game.err" &
game_pid=$!
wid=$(xvfb_wait_window "Brainvale" 30) || fail "no game window"

# The title screen asks for the VIP timer when it is shown; its intro then takes 3.15 s.
for i in $(seq 300); do grep -q "DailyTimer : " "$log" 2>/dev/null && break; sleep 0.05; done
grep -q "DailyTimer : " "$log" || fail "the title screen never showed"
sleep 3.6

read -r px py < <(xvfb_view_point "$wid" 360 520)
shot=$(xvfb_capture "$wid" "$XVFB_TMP/title.png" "$px,$py")
echo "title: $(tr '\n' ' ' <<<"$shot")"
[ "$(sed -n 's/^colours : //p' <<<"$shot")" -ge 50 ] || fail "the title frame is nearly blank"

xvfb_click "$wid" "$px" "$py"
for i in $(seq 100); do grep -q "Director : Push mainScreen -> mainLevel" "$log" && break; sleep 0.05; done
grep -q "Director : Push mainScreen -> mainLevel" "$log" || fail "the click on Play did not push the main level list"

# The first showing of the list opens the daily spin over it: Escape closes that first.
for press in 1 2; do
  xvfb_key "$wid" Escape
  for i in $(seq 60); do grep -q "Director : Pop mainLevel -> mainScreen" "$log" && break; sleep 0.05; done
done
grep -q "Director : Pop mainLevel -> mainScreen" "$log" || fail "Escape did not go back"

cp "$XVFB_TMP/title.png" "${GAME_WINDOW_SHOT:-/dev/null}" 2>/dev/null || true
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true

# A service with a bad setting fails within milliseconds of its start, long before a window
# could show a frame: a frame shown first means the service started after it.
echo '{"service.starting_coins": -1}' >"$XVFB_TMP/bad-service.json"
status=0
timeout 30 "$game" --data-dir "$XVFB_TMP/bad" --settings "$XVFB_TMP/bad-service.json" 2>"$XVFB_TMP/bad.err" || status=$?
grep -q "Window first frame : " "$XVFB_TMP/bad/brainvale.log" ||
  fail "the built-in service started before the first frame was shown"
[ "$status" -eq 1 ] || fail "a failed service start ended the game with status $status, not 1"
grep -q "^brainvale: service settings: .*service.starting_coins" "$XVFB_TMP/bad.err" ||
  fail "a failed service start did not say why: $(cat "$XVFB_TMP/bad.err")"

# The terminal shows warnings and errors only; --verbose adds the info lines. The file has both.
grep -q "Window first frame : " "$log" || fail "the log file has no first frame line"
if grep -q "Window first frame\|Director : \|^{" "$XVFB_TMP/game.err"; then
  fail "the terminal showed info lines: $(head -c 300 "$XVFB_TMP/game.err")"
fi
timeout 30 "$game" --verbose --data-dir "$XVFB_TMP/verbose" 2>"$XVFB_TMP/verbose.err" &
verbose_pid=$!
for i in $(seq 200); do grep -q "Window first frame : " "$XVFB_TMP/verbose.err" && break; sleep 0.05; done
kill "$verbose_pid" 2>/dev/null || true
wait "$verbose_pid" 2>/dev/null || true
grep -q "Window first frame : " "$XVFB_TMP/verbose.err" || fail "--verbose did not show the info lines"

# Without a display the window start stops at once and says what to do.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$game" --data-dir "$XVFB_TMP/nodisplay" \
  2>"$XVFB_TMP/nodisplay.err" || status=$?
[ "$status" -eq 1 ] || fail "a start without a display ended with status $status, not 1"
grep -q "^brainvale: .*DISPLAY.*--headless" "$XVFB_TMP/nodisplay.err" ||
  fail "a start without a display did not say what to do: $(cat "$XVFB_TMP/nodisplay.err")"
status=0
DISPLAY=:98765 timeout 10 "$game" --data-dir "$XVFB_TMP/baddisplay" 2>"$XVFB_TMP/baddisplay.err" || status=$?
[ "$status" -eq 1 ] || fail "a start on a display that is not there ended with status $status, not 1"
grep -q "DISPLAY" "$XVFB_TMP/baddisplay.err" ||
  fail "a start on a display that is not there did not say why: $(cat "$XVFB_TMP/baddisplay.err")"
echo "game window test passed"
