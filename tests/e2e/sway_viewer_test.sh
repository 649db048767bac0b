#!/usr/bin/env bash
# `marionette-tool view` on its own Wayland window under sway (headless, output
# scale 2, wlroots' family of compositors): the floating window gets sway's
# title bar (xdg-decoration); F12's picture has the window's real pixels,
# twice its size in the output's units; keys typed by a second virtual
# keyboard, after the first one is gone, still reach it; Escape ends it with
# status 0, nothing printed.
#   sway_viewer_test.sh MARIONETTE_TOOL
set -euo pipefail
tool=$(realpath "$1")
# shellcheck source=tests/e2e/xvfb_session.sh
source "${0%/*}/xvfb_session.sh"
# shellcheck source=tests/e2e/sway_session.sh
source "${0%/*}/sway_session.sh"
# shellcheck source=tests/e2e/viewer_screen.sh
source "${0%/*}/viewer_screen.sh"
sway_require
command -v jq >/dev/null || { echo "skipped: missing jq (scripts/install-deps --tests installs it)"; exit 77; }

sway_start 1280 720
sway_msg output HEADLESS-1 scale 2 >/dev/null
cd "$XVFB_WORK"
xvfb_launch env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$tool" view

# The viewer's node in sway's tree, once it is drawn (its window has a size)
# and sway has taken its asking for a frame (the title bar has a size).
viewer_node() {
  sway_msg -r -t get_tree |
    jq -c '.. | objects | select(.app_id? == "marionette") | select(.window_rect.width > 0)'
}
deadline=$(xvfb__deadline 10)
until node=$(viewer_node) && [ -n "$node" ] && [ "$(jq -r .deco_rect.height <<<"$node")" -gt 0 ]; do
  xvfb__program_running || xvfb_fail "the viewer ended before its window showed"
  xvfb__before "$deadline" || xvfb_fail "no viewer window with a title bar in sway's tree within 10 s: $node"
  sleep 0.1
done
echo "sway's node: $node"
[ "$(jq -r .type <<<"$node")" = floating_con ] || xvfb_fail "the window does not float"
read -r title_x title_y title_width title_height < <(jq -r '.deco_rect | "\(.x) \(.y) \(.width) \(.height)"' <<<"$node")
read -r width height < <(jq -r '.window_rect | "\(.width) \(.height)"' <<<"$node")
[ "$title_y" -ge 0 ] || xvfb_fail "the title bar is off the output (at y $title_y)"

# The title bar in the output's real pixels: sway's focused title colour, #285577.
sleep 0.5
sway_screenshot screen.png
seen=$(xvfb_pixel screen.png $(((title_x + title_width / 2) * 2)) $(((title_y + title_height / 2) * 2)))
echo "title bar: ($seen)"
awk -v seen="$seen" 'BEGIN { split(seen, s, " "); split("40 85 119", e, " ")
  for (i = 1; i <= 3; ++i) if (s[i] == "" || s[i] - e[i] > 12 || e[i] - s[i] > 12) exit 1 }' ||
  xvfb_fail "the title bar shows ($seen), not sway's title colour (40 85 119)"

# Two keyboards one after the other: each wtype is a new one.
sway_type F12
viewer_wait_file marionette-view-1.png
size=$(identify -format '%w %h' marionette-view-1.png)
[ "$size" = "$((width * 2)) $((height * 2))" ] ||
  xvfb_fail "F12's picture is $size, not twice the window's $width x $height"
sway_type F12 Escape
xvfb_wait_exit 10
[ -s marionette-view-2.png ] || xvfb_fail "the second keyboard's F12 was lost"
[ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "Escape ended the viewer with status $XVFB_EXIT_STATUS"
[ ! -s "$XVFB_WORK/program-err.log" ] || xvfb_fail "the viewer printed: $(cat "$XVFB_WORK/program-err.log")"
echo "passed"
