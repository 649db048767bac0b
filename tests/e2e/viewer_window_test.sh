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

# The figure's part of the screen, between the texts and the timeline.
figure() { convert "$1" -crop 600x500+212+120 +repage "$2"; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
screen() { sleep 0.4; xvfb_screenshot "$1"; }
tap_char() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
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
# Each component within 12 of the track's or of its played part's colour.
timeline_colour() {
  awk -v seen="$1" 'BEGIN {
    split(seen, s, " ")
    n = split("66 65 66 58 174 255", c, " ")
    for (k = 0; k < n; k += 3) {
      near = 1
      for (i = 1; i <= 3; ++i) if (s[i] == "" || s[i] - c[k + i] > 12 || c[k + i] - s[i] > 12) near = 0
      if (near) exit 0
    }
    exit 1
  }'
}
for x in 12 $((width / 2)); do
  seen=$(xvfb_pixel "$XVFB_WORK/screen.png" "$x" "$timeline_y")
  timeline_colour "$seen" || xvfb_fail "at ($x, $timeline_y) the timeline should show, not ($seen)"
done

tap_char p
screen paused1.png
sleep 0.5
screen paused2.png
[ "$(differing_pixels paused1.png paused2.png)" = 0 ] || xvfb_fail "the paused picture changed"

tap_char period
screen stepped.png
figure paused2.png a.png
figure stepped.png b.png
[ "$(differing_pixels a.png b.png)" != 0 ] || xvfb_fail "a step forward did not change the figure"

xdotool mousemove 512 380 mousedown 1
for x in 540 570 600 640; do
  xdotool mousemove "$x" 380
  sleep 0.05
done
xdotool mouseup 1
screen dragged.png
figure dragged.png c.png
[ "$(differing_pixels b.png c.png)" != 0 ] || xvfb_fail "dragging did not turn the view"

# Paused and untouched, the viewer sleeps: it takes next to no processor time.
read -r -a before < <(cut -d ' ' -f 14,15 "/proc/$XVFB_PROGRAM_PID/stat")
sleep 2
read -r -a after < <(cut -d ' ' -f 14,15 "/proc/$XVFB_PROGRAM_PID/stat")
ticks=$(( (after[0] + after[1]) - (before[0] + before[1]) ))
echo "paused: $ticks clock ticks of $(getconf CLK_TCK) per second in 2 s"
[ "$ticks" -le 4 ] || xvfb_fail "paused, the viewer used $ticks ticks in 2 s"

tap_char F12
deadline=$(xvfb__deadline 5)
until [ -s marionette-view-1.png ]; do
  xvfb__before "$deadline" || xvfb_fail "F12 wrote no marionette-view-1.png"
  sleep 0.05
done
sleep 0.2
size=$(identify -format '%w %h' marionette-view-1.png)
[ "$size" = "$width $height" ] || xvfb_fail "F12's picture is $size, not the window's $width $height"

tap_char Escape
xvfb_wait_exit 5
[ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "Escape ended the viewer with status $XVFB_EXIT_STATUS"

launch
wait_viewer
sleep 0.3
xvfb_close_window
xvfb_wait_exit 5
[ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "the close request ended the viewer with status $XVFB_EXIT_STATUS"
echo "viewer: resize, drag, pause, step, F12, Escape and close all as expected"
