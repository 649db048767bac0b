#!/usr/bin/env bash
# `marionette-tool view` natively on Wayland, on its own Wayland window under
# weston (its x11 backend, nested in Xvfb), with real input typed and dragged
# into weston's X11 window: nothing is printed; the picture fills the window;
# a resize by the compositor gives a picture of the new size (F12 writes it);
# paused frames stay the same, a drag turns the view and the wheel zooms;
# paused, the viewer sleeps; Escape ends it with status 0.
#   viewer_wayland_test.sh MARIONETTE_TOOL
set -euo pipefail
tool=$(realpath "$1")
# shellcheck source=tests/e2e/xvfb_session.sh
source "${0%/*}/xvfb_session.sh"
# shellcheck source=tests/e2e/weston_session.sh
source "${0%/*}/weston_session.sh"
# shellcheck source=tests/e2e/viewer_screen.sh
source "${0%/*}/viewer_screen.sh"
xvfb_require_tools
weston_require

# A window of the output's size: weston puts it at the top-left corner.
width=1024 height=768
xvfb_start "${width}x${height}x24"
trap 'status=$?; weston_stop; xvfb__on_exit $status' EXIT
weston_start
cd "$XVFB_WORK"

xvfb_launch env -u DISPLAY WAYLAND_DISPLAY="$WESTON_DISPLAY" \
  "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$tool" view --size "${width}x${height}"
xvfb_wait_colour $((width - 12)) $((height - 13)) "66 65 66" 10

# The bottom-right corner dragged 200 left and 160 up: the timeline's track
# then ends at the window's new corner.
weston_resize_drag $((width - 124)) $((height - 68)) $((width - 324)) $((height - 228))
new_width=$((width - 200)) new_height=$((height - 160))
xvfb_wait_colour $((new_width - 12)) $((new_height - 13)) "66 65 66" 5

viewer_tap_char p
viewer_screen paused1.png
sleep 0.5
viewer_screen paused2.png
[ "$(viewer_differing_pixels paused1.png paused2.png)" = 0 ] || xvfb_fail "the paused picture changed"

viewer_drag 512 380 640 380
viewer_screen dragged.png
viewer_figure paused2.png a.png
viewer_figure dragged.png b.png
[ "$(viewer_differing_pixels a.png b.png)" != 0 ] || xvfb_fail "dragging did not turn the view"

xdotool click 4 sleep 0.1 click 4  # two notches away from the user
viewer_screen zoomed.png
viewer_figure zoomed.png c.png
[ "$(viewer_differing_pixels b.png c.png)" != 0 ] || xvfb_fail "the wheel did not zoom"

ticks=$(viewer_ticks_in 2)
echo "paused: $ticks clock ticks of $(getconf CLK_TCK) per second in 2 s"
[ "$ticks" -le 4 ] || xvfb_fail "paused, the viewer used $ticks ticks in 2 s"

viewer_tap_char F12
viewer_wait_file marionette-view-1.png
size=$(identify -format '%w %h' marionette-view-1.png)
[ "$size" = "$new_width $new_height" ] ||
  xvfb_fail "F12's picture is $size, not the resized window's $new_width $new_height"

viewer_tap_char Escape
xvfb_wait_exit 5
[ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "Escape ended the viewer with status $XVFB_EXIT_STATUS"
for log in program-out.log program-err.log; do
  [ ! -s "$log" ] || xvfb_fail "the viewer wrote in $log on a normal run"
done
echo "viewer on Wayland: resize, pause, drag, wheel, F12 and Escape as expected, nothing printed"
