# shellcheck shell=bash disable=SC2034  # the regions are read by the scripts that source this
# The demo's 640x480 picture on a private screen (xvfb_session.sh), checked
# region by region: source this after xvfb_session.sh. wait_region compares
# with XVFB_WORK/standing.png unless given a picture.

# Regions that stay the same from frame to frame while the character stands:
# the sky above it, the ground below its feet, the help texts over the ground
# and "FPS :" (the number changes).
sky=640x120+0+20
ground=640x80+0+300
help=420x40+196+398
fps_label=32x14+0+0
# Around the character, for the skeleton's lines.
figure=200x200+220+120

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
