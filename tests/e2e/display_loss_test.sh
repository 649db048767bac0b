#!/usr/bin/env bash
# The demo leaves within a second, with one line on stderr naming the lost
# display and status 1, when its display goes away under it:
#   display_loss_test.sh MARIONETTE window      its window is killed (xdotool windowkill)
#   display_loss_test.sh MARIONETTE destroyed   its window is destroyed (xdotool windowclose)
#   display_loss_test.sh MARIONETTE server      its X server ends
set -euo pipefail
program=$1
loss=$2
# shellcheck source=tests/e2e/xvfb_session.sh
source "${0%/*}/xvfb_session.sh"
xvfb_require_tools

xvfb_start 640x480x16
xvfb_launch env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program"
xvfb_wait_window Form1
sleep 0.5  # well into the frame loop
case $loss in
  window) xdotool windowkill "$XVFB_WINDOW" ;;
  destroyed) xdotool windowclose "$XVFB_WINDOW" ;;
  server) kill "$XVFB_SERVER_PID" ;;
  *) echo "usage: $0 MARIONETTE window|destroyed|server" >&2; exit 2 ;;
esac
xvfb_expect_display_lost "$DISPLAY"
echo "passed"
