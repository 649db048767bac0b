#!/usr/bin/env bash
# `marionette-tool view` under Xvfb with real input: the window manager
# resizes the window to the screen and the picture follows at its own size;
# a drag turns the view; paused frames stay the same until a step; F12
# writes the picture; Escape and the close request end it with status 0.
#   viewer_window_test.sh MARIONETTE_TOOL
set -euo pipefail
tool=$(realpath "$1")
# shellcheck source=tests/e2e/xvfb_session.sh
source "${0%/*}/xvfb_session.sh"
# shellcheck source=tests/e2e/viewer_screen.sh
source "${0%/*}/viewer_screen.sh"
xvfb_require_tools

width=1024 height=768
xvfb_start "${width}x${height}x24"
cd "$XVFB_WORK"

# Waits until the viewer's window is mapped, focused and drawn at the screen's size.
wait_viewer() {
  local deadline window focus
  deadline=$(xvfb__deadline 15)
  while xvfb__before "$deadline"; do
    xvfb__program_running || xvfb_fail "the viewer ended before its window was ready"
    window=$(xdotool search --onlyvisible --name '^marionette-tool view$' 2>/dev/null | head -n 1 || true)
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    if [ -n "$window" ] && [ "$window" = "$focus" ]; then
      XVFB_WINDOW=$window
      return 0
    fi
    sleep 0.05
  done
  xvfb_fail "no focused viewer window within 15 s"
}

# A sanitized build checks the viewer's memory here too, but not for leaks:
# the system's video libraries keep allocations for the whole process.
launch() { xvfb_launch env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$tool" view "$@"; }

launch --size 640x360
wait_viewer

# The timeline runs along the bottom of the whole window: the picture is the
# window's size, not a smaller one scaled with black bars.
timeline_y=$((height - 13))
xvfb_wait_colour $((width - 12)) "$timeline_y" "66 65 66" 10
for x in 12 $((width / 2)); do
  seen=$(xvfb_pixel "$XVFB_WORK/screen.png" "$x" "$timeline_y")
  viewer_timeline_colour "$seen" || xvfb_fail "at ($x, $timeline_y) the timeline should show, not ($seen)"
done

viewer_tap_char p
viewer_screen paused1.png
sleep 0.5
viewer_screen paused2.png
[ "$(viewer_differing_pixels paused1.png paused2.png)" = 0 ] || xvfb_fail "the paused picture changed"

viewer_tap_char period
viewer_screen stepped.png
viewer_figure paused2.png a.png
viewer_figure stepped.png b.png
[ "$(viewer_differing_pixels a.png b.png)" != 0 ] || xvfb_fail "a step forward did not change the figure"

viewer_drag 512 380 640 380
viewer_screen dragged.png
viewer_figure dragged.png c.png
[ "$(viewer_differing_pixels b.png c.png)" != 0 ] || xvfb_fail "dragging did not turn the view"

# Paused and untouched, the viewer sleeps: it takes next to no processor time.
ticks=$(viewer_ticks_in 2)
echo "paused: $ticks clock ticks of $(getconf CLK_TCK) per second in 2 s"
[ "$ticks" -le 4 ] || xvfb_fail "paused, the viewer used $ticks ticks in 2 s"

viewer_tap_char F12
viewer_wait_file marionette-view-1.png
size=$(identify -format '%w %h' marionette-view-1.png)
[ "$size" = "$width $height" ] || xvfb_fail "F12's picture is $size, not the window's $width $height"

viewer_tap_char Escape
xvfb_wait_exit 5
[ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "Escape ended the viewer with status $XVFB_EXIT_STATUS"

launch
wait_viewer
sleep 0.3
xvfb_close_window
xvfb_wait_exit 5
[ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "the close request ended the viewer with status $XVFB_EXIT_STATUS"
echo "viewer: resize, drag, pause, step, F12, Escape and close all as expected"
