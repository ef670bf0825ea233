#!/usr/bin/env bash
# The window front end on a real X server: the first frame is drawn, clicks through the X server
# reach the button (also after a resize to a letterboxed shape), Escape is the back key, the
# wheel and a drag scroll the list, and the window closes with status 0.
#   window_test.sh WINDOW_PROBE X_CAPTURE [software|accelerated]
set -euo pipefail
probe=$1
export X_CAPTURE=$2
renderer=${3:-software}
source "$(dirname "$0")/xvfb_session.sh"
# In a sanitizer build the X, GL and desktop-bus libraries leak a little at exit, out of our
# reach; the in-process window tests keep leak checking for our own code.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb_require
xvfb_start

fail() { echo "FAIL: $*" >&2; cat "$out" >&2 2>/dev/null || true; exit 1; }
out=$XVFB_TMP/probe.txt
"$probe" "$out" 2 "$renderer" 2>"$XVFB_TMP/probe.log" &
probe_pid=$!
wid=$(xvfb_wait_window "Brainvale probe" 30)

orange="240 140 20"
navy="30 40 90"
black="0 0 0"

# check_frame NAME : the button and the background show where they should
check_frame() {
  local bx by fx fy shot i
  read -r bx by < <(xvfb_view_point "$wid" 240 360)  # on the button, clear of its label
  read -r fx fy < <(xvfb_view_point "$wid" 100 1200)
  for i in $(seq 40); do  # the first frame may take a moment
    shot=$(xvfb_capture "$wid" "$XVFB_TMP/$1.png" "$bx,$by" "$fx,$fy")
    xvfb_near "$(xvfb_colour_at "$shot" "$bx,$by")" "$orange" && break
    sleep 0.05
  done
  echo "$1: $(tr '\n' ' ' <<<"$shot")"
  xvfb_near "$(xvfb_colour_at "$shot" "$bx,$by")" "$orange" || fail "$1: no button at $bx,$by"
  xvfb_near "$(xvfb_colour_at "$shot" "$fx,$fy")" "$navy" || fail "$1: no background at $fx,$fy"
  [ "$(sed -n 's/^colours : //p' <<<"$shot")" -ge 3 ] || fail "$1: the window is nearly blank"
}

check_frame first
read -r x y < <(xvfb_view_point "$wid" 100 1200)
xvfb_click "$wid" "$x" "$y"  # the background: no click
read -r x y < <(xvfb_view_point "$wid" 360 400)
xvfb_click "$wid" "$x" "$y"
xvfb_wait_line "$out" "click 1"
grep -q "click" <(head -n1 "$out") || fail "a click off the button counted"

xvfb_key "$wid" Escape
xvfb_wait_line "$out" "back"

# The wheel over the list moves it 90 units a notch; a drag 200 units up moves it with the pointer.
read -r x y < <(xvfb_view_point "$wid" 360 700)
xdotool mousemove --window "$wid" "$x" "$y" sleep 0.05 click 5
xvfb_wait_line "$out" "scroll 90"
xdotool click 4
xvfb_wait_line "$out" "scroll 0"
read -r x2 y2 < <(xvfb_view_point "$wid" 360 900)
xdotool mousedown 1 sleep 0.05 mousemove --window "$wid" "$x" $(((y + y2) / 2)) sleep 0.05 \
  mousemove --window "$wid" "$x2" "$y2" sleep 0.05 mouseup 1
for i in $(seq 40); do
  dragged=$(sed -n 's/^scroll //p' "$out" | tail -n1)
  [ "$dragged" -ge 190 ] && [ "$dragged" -le 210 ] && break
  sleep 0.05
done
[ "$dragged" -ge 190 ] && [ "$dragged" -le 210 ] || fail "a drag of 200 units scrolled the list to $dragged"

# Wider than the view's shape: bars left and right, the view centred between them.
xvfb_resize "$wid" 900 800
for i in $(seq 40); do
  [ "$(xvfb_window_size "$wid")" = "900 800" ] && break
  sleep 0.05
done
check_frame wide
shot=$(xvfb_capture "$wid" "$XVFB_TMP/bar.png" "100,400")
xvfb_near "$(xvfb_colour_at "$shot" "100,400")" "$black" || fail "no bar on the left: $shot"
xvfb_click "$wid" 100 400  # the bar: nothing there
read -r x y < <(xvfb_view_point "$wid" 360 400)
xvfb_click "$wid" "$x" "$y"
xvfb_wait_line "$out" "click 2"

# The second click closes the window: the program ends with status 0.
status=0
wait "$probe_pid" || status=$?
[ "$status" -eq 0 ] || fail "probe ended with $status: $(cat "$XVFB_TMP/probe.log")"
[ "$(grep -c '^click' "$out")" -eq 2 ] || fail "expected two clicks: $(cat "$out")"
grep -qx "closed 0" "$out" || fail "no clean close: $(cat "$out")"
echo "window test passed ($renderer renderer)"
