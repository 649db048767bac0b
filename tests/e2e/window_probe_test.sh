#!/usr/bin/env bash
# The real window under Xvfb, driven by real key events: window_probe
# shows the held keys as colours and ends with status 0 on Escape or on the
# window manager's close request. With "wayland" the probe's window is a
# Wayland one, under weston nested in Xvfb (24-bit screens; no close request).
#   window_probe_test.sh PROBE keys [wayland]       640x480 16-bit screen: keys, Escape, close
#   window_probe_test.sh PROBE letterbox [wayland]  1280x720 24-bit screen: scaled with black bars
set -euo pipefail
probe=$1
mode=$2
wayland=${3:-}
# shellcheck source=tests/e2e/xvfb_session.sh
source "${0%/*}/xvfb_session.sh"
# shellcheck source=tests/e2e/weston_session.sh
source "${0%/*}/weston_session.sh"
xvfb_require_tools
[ -z "$wayland" ] || weston_require

grey="132 130 132" black="0 0 0" red="255 0 0" green="0 255 0" blue="0 0 255"
magenta="255 0 255" white="255 255 255"

# Under weston the probe's window is no X11 window: its first picture tells it is up.
start_session() {
  if [ -n "$wayland" ]; then
    xvfb_start "${1%x*}x24"
    trap 'status=$?; weston_stop; xvfb__on_exit $status' EXIT
    weston_start
  else
    xvfb_start "$1"
  fi
}

start_probe() {
  if [ -n "$wayland" ]; then
    xvfb_launch env -u DISPLAY WAYLAND_DISPLAY="$WESTON_DISPLAY" "$probe"
    xvfb_wait_colour 200 20 "$grey" 10  # inside the picture on either screen
  else
    xvfb_launch "$probe"
    xvfb_wait_window Form1
  fi
}

# A key held down shows at once and stays through auto-repeat (after 660 ms).
check_held_keys() {
  xvfb_wait_colour 20 20 "$grey"
  xvfb_wait_colour 320 240 "$black"
  xvfb_hold Left
  xvfb_wait_colour 20 20 "$red"
  sleep 0.8
  xvfb_wait_colour 20 20 "$red" 0.5
  xvfb_hold Up
  xvfb_wait_colour 600 460 "$magenta"
  xvfb_release Left
  xvfb_wait_colour 20 20 "$blue"
  xvfb_release Up
  xvfb_hold Right
  xvfb_wait_colour 20 20 "$green"
  xvfb_release Right
  xvfb_hold Down
  xvfb_wait_colour 20 20 "$white"
  xvfb_release Down
  xvfb_wait_colour 20 20 "$grey"
  xvfb_tap space
  xvfb_wait_colour 320 240 "$magenta"
  xvfb_tap space
  xvfb_wait_colour 320 240 "$black"
}

# Xvfb has no GPU, and finding that out leaves no OpenGL in the probe's
# process: a child process asks.
check_no_opengl_loaded() {
  local loaded
  loaded=$(awk '$NF ~ /(libGLX|_dri\.so|libLLVM)[^\/]*$/ { name = $NF; sub(/.*\//, "", name); seen[name] }
                END { for (name in seen) printf "%s ", name }' "/proc/$XVFB_PROGRAM_PID/maps") ||
    xvfb_fail "cannot read the probe's memory map"
  [ -z "$loaded" ] || xvfb_fail "OpenGL is loaded into the probe: $loaded"
}

expect_clean_exit() {
  xvfb_wait_exit 1
  [ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "$1 ended the probe with status $XVFB_EXIT_STATUS"
}

# Presents are paced to the refresh rate (60 Hz when unknown) even without vsync.
check_paced() {
  local presents ms
  read -r presents ms < <(sed -n 's/^presents \([0-9]*\) in \([0-9]*\) ms$/\1 \2/p' \
    "$XVFB_WORK/program-out.log")
  [ -n "${presents:-}" ] || xvfb_fail "the probe did not report its presents"
  echo "presents: $presents in $ms ms"
  if [ "$ms" -le 0 ] || [ $((presents * 1000 / ms)) -gt 90 ]; then
    xvfb_fail "$presents presents in $ms ms: not paced"
  fi
}

case $mode in
  keys)
    start_session 640x480x16
    start_probe
    check_no_opengl_loaded
    check_held_keys
    xvfb_hold Escape
    expect_clean_exit Escape
    xvfb_release Escape
    check_paced
    [ -z "$wayland" ] || { echo "passed"; exit 0; }
    start_probe
    xvfb_wait_colour 20 20 "$grey"
    xvfb_close_window
    expect_clean_exit "the close request"
    ;;
  letterbox)
    # 640x480 scaled by 1.5 to 960x720, centred: black bars 160 pixels wide.
    start_session 1280x720x24
    start_probe
    xvfb_wait_colour 170 10 "$grey"
    xvfb_wait_colour 1110 710 "$grey"
    xvfb_wait_colour 150 360 "$black"
    xvfb_wait_colour 1130 360 "$black"
    xvfb_wait_colour 640 360 "$black"
    xvfb_hold Left
    xvfb_wait_colour 170 10 "$red"
    xvfb_wait_colour 150 10 "$black"
    xvfb_release Left
    xvfb_hold Escape
    expect_clean_exit Escape
    xvfb_release Escape
    ;;
  *)
    echo "usage: $0 PROBE keys|letterbox" >&2
    exit 2
    ;;
esac
echo "passed"
