#!/usr/bin/env bash
# The demo leaves within a second, with one line on stderr naming the lost
# display and status 1, when its display goes away under it:
#   display_loss_test.sh MARIONETTE window   its window is killed (xdotool windowkill)
#   display_loss_test.sh MARIONETTE server   its X server ends
set -euo pipefail
program=$1
loss=$2
# shellcheck source=tests/e2e/xvfb_session.sh
source "${0%/*}/xvfb_session.sh"
xvfb_require_tools

xvfb_start 640x480x16
lost_display=$DISPLAY
xvfb_launch env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program"
xvfb_wait_window Form1
sleep 0.5  # well into the frame loop
started=$EPOCHREALTIME
case $loss in
  window) xdotool windowkill "$XVFB_WINDOW" ;;
  server) kill "$XVFB_SERVER_PID" ;;
  *) echo "usage: $0 MARIONETTE window|server" >&2; exit 2 ;;
esac
xvfb_wait_exit 1
echo "status $XVFB_EXIT_STATUS after $(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') s"
[ "$XVFB_EXIT_STATUS" -eq 1 ] || xvfb_fail "ended with status $XVFB_EXIT_STATUS, not 1"
err=$XVFB_WORK/program-err.log
[ "$(wc -l <"$err")" -eq 1 ] || xvfb_fail "wrote $(wc -l <"$err") lines on stderr, not one"
grep -q "^marionette: .*display $lost_display\b" "$err" || xvfb_fail "the line does not name display $lost_display"
cat "$err"
echo "passed"
