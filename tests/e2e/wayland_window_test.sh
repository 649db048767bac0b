#!/usr/bin/env bash
# The demo on its own Wayland window under weston (its x11 backend, nested in
# Xvfb): its picture checked region by region against the offscreen run, real
# keys (typed into weston's X11 window), Escape's clean exit, and the exit when
# the compositor ends under it:
#   wayland_window_test.sh MARIONETTE MARIONETTE_TOOL
set -euo pipefail
program=$1
tool=$2
# shellcheck source=tests/e2e/xvfb_session.sh
source "${0%/*}/xvfb_session.sh"
# shellcheck source=tests/e2e/demo_screen.sh
source "${0%/*}/demo_screen.sh"
# shellcheck source=tests/e2e/weston_session.sh
source "${0%/*}/weston_session.sh"
xvfb_require_tools
weston_require

launch() {
  xvfb_launch env -u DISPLAY WAYLAND_DISPLAY="$WESTON_DISPLAY" \
    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program"
  wait_region "$sky" same 10
}

xvfb_start 640x480x24
trap 'status=$?; weston_stop; xvfb__on_exit $status' EXIT
"$tool" shot --frames 3 --out "$XVFB_WORK/standing.png" || xvfb_fail "no offscreen picture to compare with"
weston_start

launch
for region in "$ground" "$help" "$fps_label"; do
  wait_region "$region" same
done
# Space twice: the skeleton lines alone; once more: solid again.
xvfb_tap space
xvfb_tap space
wait_yellow
xvfb_tap space
xvfb_screenshot "$XVFB_WORK/before.png"
xvfb_hold Left
sleep 0.3
xvfb_release Left
wait_region "$ground" different 2 "$XVFB_WORK/before.png"

xvfb_hold Escape
xvfb_wait_exit 1
xvfb_release Escape
[ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "Escape ended marionette with status $XVFB_EXIT_STATUS"
[ ! -s "$XVFB_WORK/program-err.log" ] || xvfb_fail "marionette wrote on stderr on a normal run"

launch
weston_stop
xvfb_expect_display_lost "$WESTON_DISPLAY"
echo "passed"
