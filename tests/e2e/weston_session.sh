# shellcheck shell=bash
# weston, nested in the X session of xvfb_session.sh (its x11 backend, drawn
# by pixman, one output window of the screen's size): source this after
# xvfb_session.sh, call weston_start after xvfb_start, and weston_stop in the
# script's EXIT trap. Programs started with WAYLAND_DISPLAY=$WESTON_DISPLAY
# and no DISPLAY are its clients. weston_require exits 77 without weston.

WESTON_PID=""
WESTON_DISPLAY=marionette-test

weston_require() {
  command -v weston >/dev/null || {
    echo "skipped: missing weston (scripts/install-deps --tests installs it)"
    exit 77
  }
}

# No panel, no screen lock: the output shows the full-screen client alone.
# Alt, not weston's default Super, moves and resizes windows (weston_resize_drag).
weston_start() {
  local size deadline
  size=$(xdotool getdisplaygeometry)
  export XDG_RUNTIME_DIR=$XVFB_WORK/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\nbinding-modifier=alt\n' >"$XVFB_WORK/weston.ini"
  weston --config="$XVFB_WORK/weston.ini" --backend=x11-backend.so --use-pixman \
    --width="${size% *}" --height="${size#* }" --socket="$WESTON_DISPLAY" >"$XVFB_WORK/weston.log" 2>&1 &
  WESTON_PID=$!
  deadline=$(xvfb__deadline 10)
  until [ -S "$XDG_RUNTIME_DIR/$WESTON_DISPLAY" ] &&
    xdotool search --onlyvisible --class '^Weston Compositor$' >/dev/null 2>&1; do
    kill -0 "$WESTON_PID" 2>/dev/null || xvfb_fail "weston did not start"
    xvfb__before "$deadline" || xvfb_fail "weston was not ready within 10 s"
    sleep 0.05
  done
  # weston's x11 backend moves its pointer by X's relative motion, clamped to
  # the output: driven into two opposite corners, it is then where X's is.
  xdotool mousemove "$(( ${size% *} - 1 ))" "$(( ${size#* } - 1 ))" sleep 0.1 mousemove 0 0 sleep 0.1
}

# Resizes the window under (X1, Y1) by dragging with Alt and the right button
# to (X2, Y2), as a user does; the window's edges nearest (X1, Y1) follow.
weston_resize_drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 step
  xdotool mousemove "$x1" "$y1" keydown alt sleep 0.1 mousedown 3
  for step in 1 2 3 4; do
    xdotool mousemove $((x1 + (x2 - x1) * step / 4)) $((y1 + (y2 - y1) * step / 4))
    sleep 0.05
  done
  xdotool mouseup 3 sleep 0.1 keyup alt
}

weston_stop() {
  [ -n "$WESTON_PID" ] || return 0
  kill "$WESTON_PID" 2>/dev/null || true
  wait "$WESTON_PID" 2>/dev/null || true
  WESTON_PID=""
}
