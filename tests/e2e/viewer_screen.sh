# shellcheck shell=bash
# What the viewer's window tests look at, for a window at the screen's top-left
# corner; source after xvfb_session.sh:
#   viewer_figure SCREEN.png OUT.png    the figure's part, between the texts and the timeline
#   viewer_differing_pixels A.png B.png how many pixels differ
#   viewer_screen FILE.png              a screenshot once the last input has been drawn
#   viewer_tap_char KEY                 a key pressed and released as a person types it
#   viewer_timeline_colour "R G B"      true when within 12 of the timeline track's colour
#                                       or its played part's
#   viewer_drag X1 Y1 X2 Y2             a left-button drag in four steps
#   viewer_wait_file FILE               waits up to 5 s until FILE is written
#   viewer_ticks_in SECONDS             the processor time (clock ticks) the program takes
#                                       in that many seconds

viewer_figure() { convert "$1" -crop 600x500+212+120 +repage "$2"; }
viewer_differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
viewer_screen() {
  sleep 0.4
  xvfb_screenshot "$1"
}
viewer_tap_char() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}
viewer_timeline_colour() {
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

viewer_drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 step
  xdotool mousemove "$x1" "$y1" mousedown 1
  for step in 1 2 3 4; do
    xdotool mousemove $((x1 + (x2 - x1) * step / 4)) $((y1 + (y2 - y1) * step / 4))
    sleep 0.05
  done
  xdotool mouseup 1
}

viewer_ticks_in() {
  local before after
  read -r -a before < <(cut -d ' ' -f 14,15 "/proc/$XVFB_PROGRAM_PID/stat")
  sleep "$1"
  read -r -a after < <(cut -d ' ' -f 14,15 "/proc/$XVFB_PROGRAM_PID/stat")
  echo $(((after[0] + after[1]) - (before[0] + before[1])))
}

viewer_wait_file() {
  local deadline
  deadline=$(xvfb__deadline 5)
  until [ -s "$1" ]; do
    xvfb__before "$deadline" || xvfb_fail "no $1 written"
    sleep 0.05
  done
  sleep 0.2
}
