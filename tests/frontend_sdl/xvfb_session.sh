# Drives windows on a private X server (Xvfb) with xdotool. Source it from a bash script:
#   source tests/frontend_sdl/xvfb_session.sh
#   xvfb_require            # exits 77 (skipped) when Xvfb or xdotool is missing
#   xvfb_start              # starts Xvfb on a free display, exports DISPLAY; stopped on exit
#   wid=$(xvfb_wait_window "Brainvale" 10)
#   read -r x y < <(xvfb_view_point "$wid" 360 400)   # view units (y up) to window pixels
#   xvfb_click "$wid" "$x" "$y"
#   xvfb_capture "$wid" shot.png "$x,$y"              # needs X_CAPTURE=<path of x_capture>
# View points assume the window shows a 720 x 1280 view (or VIEW_W x VIEW_H) scaled to fit
# and centred, as the SDL window front end does.

xvfb_require() {
  local tool
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs xvfb and xdotool)"
      exit 77
    fi
  done
}

xvfb_stop() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
  [ -n "${XVFB_TMP:-}" ] && rm -rf "$XVFB_TMP"
  XVFB_TMP=
}

# xvfb_start [SCREEN]  e.g. 1280x1024x24
xvfb_start() {
  XVFB_TMP=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$XVFB_TMP/display" 2>"$XVFB_TMP/xvfb.log" &
  XVFB_PID=$!
  trap xvfb_stop EXIT
  local i
  for i in $(seq 100); do
    if [ -s "$XVFB_TMP/display" ]; then
      export DISPLAY=":$(head -n1 "$XVFB_TMP/display")"
      return 0
    fi
    sleep 0.05
  done
  echo "Xvfb did not start:" >&2
  cat "$XVFB_TMP/xvfb.log" >&2
  return 1
}

# xvfb_wait_window NAME [SECONDS] : prints the id of the first window with that name
xvfb_wait_window() {
  local id
  id=$(timeout "${2:-10}" xdotool search --sync --onlyvisible --name "$1" | head -n1) || true
  if [ -z "$id" ]; then
    echo "no window named '$1' appeared" >&2
    return 1
  fi
  echo "$id"
}

# xvfb_window_size WID : prints "W H"
xvfb_window_size() {
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$WIDTH $HEIGHT"
}

# xvfb_view_point WID VX VY : the window pixel that shows view point (VX, VY)
xvfb_view_point() {
  local w h
  read -r w h < <(xvfb_window_size "$1")
  awk -v w="$w" -v h="$h" -v vw="${VIEW_W:-720}" -v vh="${VIEW_H:-1280}" -v vx="$2" -v vy="$3" 'BEGIN {
    s = w / vw; if (h / vh < s) s = h / vh
    printf "%d %d\n", (w - vw * s) / 2 + vx * s, (h - vh * s) / 2 + (vh - vy) * s }'
}

# xvfb_click WID X Y : a left click at window pixel (X, Y)
xvfb_click() {
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.05 click 1
}

# xvfb_key WID KEY : presses and releases a key in the window (e.g. Escape)
xvfb_key() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --window "$1" "$2"
}

# xvfb_resize WID W H : resizes the window and moves it to the screen's top-left corner, so
# that all of it can be captured
xvfb_resize() {
  xdotool windowmove "$1" 0 0
  xdotool windowsize "$1" "$2" "$3"
}

# xvfb_capture WID FILE [X,Y ...] : saves the window as PNG; prints size, colours and points
xvfb_capture() {
  "${X_CAPTURE:?set X_CAPTURE to the x_capture tool}" "$@"
}

# xvfb_colour_at CAPTURE_OUTPUT X,Y : prints "R G B" of a point printed by xvfb_capture
xvfb_colour_at() {
  sed -n "s/^at $2 : //p" <<<"$1"
}

# xvfb_near "R G B" "R G B" [TOLERANCE] : true when every channel is close
xvfb_near() {
  awk -v a="$1" -v b="$2" -v t="${3:-12}" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < 0) d = -d; if (d > t || x[i] == "") exit 1 }
    exit 0 }'
}

# xvfb_wait_line FILE LINE [SECONDS] : waits until FILE holds LINE
xvfb_wait_line() {
  local i
  for i in $(seq $((${3:-5} * 20))); do
    grep -qx "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "'$2' did not appear in $1:" >&2
  cat "$1" >&2 2>/dev/null || true
  return 1
}
