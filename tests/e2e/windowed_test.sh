#!/usr/bin/env bash
# The demo's --windowed under Xvfb: a normal window titled Form1 instead of a
# full-screen one, left with Escape and status 0, as the full-screen one is:
#   windowed_test.sh MARIONETTE
# (The small window manager fills the screen with either; the window's state
# tells them apart.)
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/xvfb_session.sh
source "${0%/*}/xvfb_session.sh"
xvfb_require_tools
xvfb_start 1024x768x24

# Not for leaks in a sanitized build: the system's video libraries keep
# allocations for the whole process (as in marionette_window_test.sh).
for shape in full-screen windowed; do
  args=()
  [ "$shape" = windowed ] && args=(--windowed)
  xvfb_launch env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" "${args[@]}"
  xvfb_wait_window Form1
  state=$(xprop -id "$XVFB_WINDOW" _NET_WM_STATE)
  case "$shape:$state" in
    full-screen:*_NET_WM_STATE_FULLSCREEN*) ;;
    windowed:*_NET_WM_STATE_FULLSCREEN*) xvfb_fail "--windowed opened a full-screen window" ;;
    windowed:*) ;;
    *) xvfb_fail "the $shape window's state: $state" ;;
  esac
  xvfb_tap Escape
  xvfb_wait_exit 5
  [ "$XVFB_EXIT_STATUS" = 0 ] || xvfb_fail "the $shape run ended with status $XVFB_EXIT_STATUS"
done
echo "ok: --windowed opens a window that is not full screen"
