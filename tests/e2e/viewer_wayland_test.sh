#!/usr/bin/env bash
# `marionette-tool view` natively on Wayland, on its own Wayland window under
# weston (its x11 backend, nested in Xvfb), with real input typed and dragged
# into weston's X11 window: nothing is printed; the picture fills the window;
# a resize by the compositor gives a picture of the new size (F12 writes it);
# paused frames stay the same, a drag turns the view and the wheel zooms;
# paused, the viewer sleeps; a character file and a glTF file dragged from
# another client and dropped on the window open; Escape ends it with status 0.
#   viewer_wayland_test.sh MARIONETTE_TOOL DRAG_SOURCE
set -euo pipefail
tool=$(realpath "$1")
drag_source=$(realpath "$2")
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

# Drags URI from the drag source's window onto the viewer's and waits for the
# drop to be taken and drawn.
drop_on_viewer() {
  local source_pid deadline box box_w box_h box_x box_y from_x from_y step drag_status=0
  # to_x and to_y stay set: the focus goes back there at the end.
  env -u DISPLAY WAYLAND_DISPLAY="$WESTON_DISPLAY" "$drag_source" "$1"$'\r\n' >drag-source.log 2>&1 &
  source_pid=$!
  deadline=$(xvfb__deadline 5)
  until xvfb_screenshot source.png &&
    box=$(convert source.png -fill black +opaque "#FF00FF" -trim -format '%w %h %X %Y' info: 2>/dev/null) &&
    [ "${box%% *}" -gt 100 ]; do
    xvfb__before "$deadline" || xvfb_fail "the drag source's window did not show"
    sleep 0.1
  done
  read -r box_w box_h box_x box_y <<<"${box//+/}"
  from_x=$((box_x + box_w / 2)) from_y=$((box_y + box_h / 2))
  # On the viewer's window, away from the drag source's.
  to_x=$((from_x < new_width / 2 ? new_width - 100 : 100)) to_y=$((new_height / 2))
  xdotool mousemove "$from_x" "$from_y" mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $((from_x + (to_x - from_x) * step / 6)) $((from_y + (to_y - from_y) * step / 6))
    sleep 0.1
  done
  xdotool mouseup 1
  wait "$source_pid" || drag_status=$?
  [ "$drag_status" -eq 0 ] || xvfb_fail "the drag was not taken (status $drag_status)"
  viewer_screen "$2"
}

# The demo's character under a name with a space (so a %-escape in its URI):
# once dropped, its path is the overlay's first line.
mkdir "dropped files"
cp "$(dirname "$tool")/heros.ani" "dropped files/hero copy.ani"
convert marionette-view-1.png -crop 500x16+0+8 +repage first_line_before.png
drop_on_viewer "file://$PWD/dropped%20files/hero%20copy.ani" dropped.png
convert dropped.png -crop 500x16+0+8 +repage first_line_after.png
[ "$(viewer_differing_pixels first_line_before.png first_line_after.png)" != 0 ] ||
  xvfb_fail "the dropped file was not opened"

# A glTF figure (our character exported) is imported in memory and shown with
# the pictures it holds: its path becomes the first line, and no message says
# a picture is missing, as they do for the character file alone in its folder.
"$tool" export "dropped files/hero copy.ani" --dir "$(dirname "$tool")" --out "dropped files/hero.glb"
drop_on_viewer "file://$PWD/dropped%20files/hero.glb" dropped_gltf.png
convert dropped_gltf.png -crop 500x16+0+8 +repage first_line_gltf.png
[ "$(viewer_differing_pixels first_line_after.png first_line_gltf.png)" != 0 ] ||
  xvfb_fail "the dropped glTF file was not opened"
# Pixels of the messages' orange under the facts.
message_pixels() {
  convert "$1" -crop 220x80+0+68 +repage -fuzz 8% -fill "#00FF00" -opaque "rgb(255,178,66)" \
    -fuzz 0 -fill black +opaque "#00FF00" -format "%[fx:round(mean*w*h*3)]" info:
}
[ "$(message_pixels dropped.png)" -gt 100 ] || xvfb_fail "the character file's missing pictures were not reported"
[ "$(message_pixels dropped_gltf.png)" = 0 ] || xvfb_fail "the dropped glTF file shows a message"

xdotool mousemove "$to_x" "$to_y" click 1  # the focus back on the viewer
viewer_tap_char Escape
xvfb_wait_exit 5
[ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "Escape ended the viewer with status $XVFB_EXIT_STATUS"
for log in program-out.log program-err.log; do
  [ ! -s "$log" ] || xvfb_fail "the viewer wrote in $log on a normal run"
done
echo "viewer on Wayland: resize, pause, drag, wheel, F12, drops and Escape as expected, nothing printed"
