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
# shellcheck source=tests/e2e/demo_screen.sh
source "${0%/*}/demo_screen.sh"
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

"$tool" shot --dir "$files" --frames 3 --out "$XVFB_WORK/standing.png" ||
  xvfb_fail "no offscreen picture to compare with"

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
