#!/usr/bin/env bash
# The real demo under Xvfb, driven by real key presses, checked region by region
# against the offscreen run of the same files:
#   marionette_window_test.sh MARIONETTE MARIONETTE_TOOL
# The files are the program's own (its folder), or those of MARIONETTE_E2E_FILES,
# run with a copy of the program beside them.
set -euo pipefail
program=$1
tool=$2
# shellcheck source=tests/e2e/xvfb_session.sh
source "${0%/*}/xvfb_session.sh"
xvfb_require_tools

files=${MARIONETTE_E2E_FILES:-${program%/*}}
for name in heros.ani tete2.bmp peau.bmp pied.bmp texture.jpg title4.jpg; do
  [ -e "$files/$name" ] || xvfb_fail "$files has no $name (the build writes it with make-assets)"
done

xvfb_start 640x480x16
if [ "$files" != "${program%/*}" ]; then
  mkdir "$XVFB_WORK/program"
  cp "$program" "$files"/heros.ani "$files"/*.bmp "$files"/*.jpg "$XVFB_WORK/program/"
  program=$XVFB_WORK/program/${program##*/}
fi

# Regions that stay the same from frame to frame while the character stands:
# the sky above it, the ground below its feet, the help texts over the ground
# and "FPS :" (the number changes).
sky=640x120+0+20
ground=640x80+0+300
help=420x40+196+398
fps_label=32x14+0+0
# Around the character, for the skeleton's lines.
figure=200x200+220+120

"$tool" shot --dir "$files" --frames 3 --out "$XVFB_WORK/standing.png" ||
  xvfb_fail "no offscreen picture to compare with"

# How many pixels of REGION differ between two pictures (a little fuzz for the
# screen's 16-bit colours read back through xwd).
differing_pixels() {
  compare -metric AE -fuzz 3% "$1[$3]" "$2[$3]" null: 2>&1 || true
}

# Waits until REGION of the screen is the same as in PICTURE (default: the
# offscreen one), or differs from it.
wait_region() {
  local region=$1 want=$2 wait=${3:-5} picture=${4:-$XVFB_WORK/standing.png} deadline count=""
  deadline=$(xvfb__deadline "$wait")
  while xvfb__before "$deadline"; do
    xvfb_screenshot "$XVFB_WORK/screen.png"
    count=$(differing_pixels "$XVFB_WORK/screen.png" "$picture" "$region")
    if { [ "$want" = same ] && [ "$count" -eq 0 ]; } || { [ "$want" = different ] && [ "$count" -gt 100 ]; }; then
      return 0
    fi
    sleep 0.05
  done
  xvfb_fail "region $region is not $want from ${picture##*/}: $count pixels differ"
}

# Holding an arrow turns or moves the character, and the camera aimed at it
# turns: the ground seen below it changes. Once the key is up it stays.
check_arrow() {
  local key=$1
  xvfb_screenshot "$XVFB_WORK/before.png"
  xvfb_hold "$key"
  sleep 0.3
  xvfb_release "$key"
  wait_region "$ground" different 2 "$XVFB_WORK/before.png"
  sleep 0.1
  xvfb_screenshot "$XVFB_WORK/after.png"
  sleep 0.3
  wait_region "$ground" same 0.5 "$XVFB_WORK/after.png"
}

yellow_pixels() {
  convert "$1" -crop "$figure" +repage -fuzz 20% -fill white -opaque yellow \
    -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:
}

# The skeleton modes draw the bones as yellow lines, modulated by a light texel of the ground.
wait_yellow() {
  local deadline count=""
  deadline=$(xvfb__deadline 5)
  while xvfb__before "$deadline"; do
    xvfb_screenshot "$XVFB_WORK/screen.png"
    count=$(yellow_pixels "$XVFB_WORK/screen.png")
    [ "$count" -ge 30 ] && return 0
    sleep 0.05
  done
  xvfb_fail "no skeleton lines around the character after 5 s: $count yellow pixels"
}

expect_exit_within_a_second() {
  local started=$EPOCHREALTIME
  xvfb_wait_exit 1
  [ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "$1 ended marionette with status $XVFB_EXIT_STATUS"
  echo "$1: status 0 after $(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') s"
  [ ! -s "$XVFB_WORK/program-err.log" ] || xvfb_fail "$1: marionette wrote on stderr"
}

# A sanitized build checks the program's memory here too, but not for leaks:
# the system's video libraries keep allocations for the whole process (the
# offscreen runs of the same program code are checked for leaks).
launch() {
  xvfb_launch env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program"
  xvfb_wait_window Form1
}

launch
for region in "$sky" "$ground" "$help" "$fps_label"; do
  wait_region "$region" same
done

xvfb_tap space
xvfb_tap space
wait_yellow
# The ground stays solid and textured with the lines alone.
wait_region "$ground" same 1
xvfb_tap space

for key in Up Left Right Down shift+Up; do
  check_arrow "$key"
done
# Other keys, with or without modifiers, change nothing and do not end the program.
xvfb_screenshot "$XVFB_WORK/before.png"
for key in a Return Tab ctrl+c shift+x; do
  xvfb_tap "$key"
done
sleep 0.3
wait_region "$ground" same 0.5 "$XVFB_WORK/before.png"
xvfb__program_running || xvfb_fail "marionette ended on a key other than Escape"
wait_region "$ground" different 1
wait_region "$sky" same 1

xvfb_hold Escape
expect_exit_within_a_second Escape
xvfb_release Escape

launch
wait_region "$ground" same
xvfb_close_window
expect_exit_within_a_second "the close request"
echo "passed"
