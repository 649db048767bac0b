# shellcheck shell=bash disable=SC2034  # XVFB_* are read by the scripts that source this
# A private X session for window tests: a virtual screen (Xvfb) on a free
# display, a small window manager, real key events and screenshots. Source
# this file from a bash test script, then:
#
#   xvfb_require_tools               exit 77 (a skip for ctest) if a tool is missing
#   xvfb_start [WxHxDEPTH]           screen (default 640x480x16) and window manager; exports DISPLAY
#   xvfb_launch COMMAND [ARGS...]    starts the program as a direct child (XVFB_PROGRAM_PID)
#   xvfb_wait_window TITLE [SECONDS] waits until the program's window is mapped, focused and
#                                    covers the screen (XVFB_WINDOW)
#   xvfb_hold KEY / xvfb_release KEY / xvfb_tap KEY
#                                    xdotool key names (Left, Up, space, Escape, ...)
#   xvfb_close_window                the window manager's close request for the focused window
#   xvfb_screenshot FILE.png         the whole screen
#   xvfb_pixel FILE.png X Y          prints "R G B" (0..255)
#   xvfb_wait_colour X Y "R G B" [SECONDS]
#                                    waits until the screen shows that colour (each
#                                    component within 12) at X, Y; the last screenshot
#                                    is XVFB_WORK/screen.png
#   xvfb_wait_exit [SECONDS]         waits for the program to end (XVFB_EXIT_STATUS)
#   xvfb_expect_display_lost NAME    right after the program's display went away: it ends
#                                    within a second, status 1, one line on stderr naming NAME
#   xvfb_fail MESSAGE                reports, shows the program's output, exits 1
#   xvfb_stop                        stops what this session started; also runs on exit
#
# Everything lands in XVFB_WORK (a new temporary folder), kept when the test fails;
# the program's output is XVFB_WORK/program-out.log and program-err.log.
# Only the processes started here are ever stopped, each by its own id.
# xvfb_start sets the EXIT trap; a script with a trap of its own calls xvfb_stop there.

XVFB_WORK=""
XVFB_SERVER_PID=""
XVFB_WM_PID=""
XVFB_PROGRAM_PID=""
XVFB_WINDOW=""
XVFB_EXIT_STATUS=""

xvfb_require_tools() {
  local tool missing=()
  for tool in Xvfb matchbox-window-manager xdotool xprop xwd convert; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "skipped: missing ${missing[*]} (scripts/install-deps installs them)"
    exit 77
  fi
}

xvfb_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$XVFB_WORK" ]; then
    local log
    for log in "$XVFB_WORK"/*.log; do
      [ -s "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
    done
  fi
  exit 1
}

# Seconds since the epoch with fractions, for deadlines.
xvfb__now() { date +%s.%N; }
xvfb__before() { awk -v now="$(xvfb__now)" -v end="$1" 'BEGIN { exit !(now < end) }'; }
xvfb__deadline() { awk -v now="$(xvfb__now)" -v wait="$1" 'BEGIN { printf "%.3f", now + wait }'; }

xvfb_start() {
  local screen=${1:-640x480x16} deadline
  XVFB_WORK=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-session.XXXXXX")
  trap 'xvfb__on_exit $?' EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  # Xvfb picks the first free display itself and writes its number once it accepts clients.
  # -noreset: a client that leaves before the window manager comes must not reset the server.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$XVFB_WORK/display" \
    >"$XVFB_WORK/xvfb.log" 2>&1 &
  XVFB_SERVER_PID=$!
  deadline=$(xvfb__deadline 10)
  until [ -s "$XVFB_WORK/display" ]; do
    kill -0 "$XVFB_SERVER_PID" 2>/dev/null || xvfb_fail "Xvfb did not start"
    xvfb__before "$deadline" || xvfb_fail "Xvfb gave no display within 10 s"
    sleep 0.05
  done
  DISPLAY=":$(head -n 1 "$XVFB_WORK/display")"
  export DISPLAY
  # A Wayland display would be chosen first: this session's programs are X11's.
  unset WAYLAND_DISPLAY
  matchbox-window-manager -use_titlebar no >"$XVFB_WORK/wm.log" 2>&1 &
  XVFB_WM_PID=$!
  deadline=$(xvfb__deadline 10)
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    kill -0 "$XVFB_WM_PID" 2>/dev/null || xvfb_fail "the window manager did not start"
    xvfb__before "$deadline" || xvfb_fail "the window manager was not ready within 10 s"
    sleep 0.05
  done
}

xvfb_launch() {
  "$@" >"$XVFB_WORK/program-out.log" 2>"$XVFB_WORK/program-err.log" &
  XVFB_PROGRAM_PID=$!
  XVFB_EXIT_STATUS=""
}

xvfb__program_running() {
  local state
  [ -n "$XVFB_PROGRAM_PID" ] || return 1
  state=$(sed 's/^.*) //' "/proc/$XVFB_PROGRAM_PID/stat" 2>/dev/null | cut -d ' ' -f 1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# `xdotool search --sync` returns before a full-screen window is remapped, so
# this polls until the window named TITLE has the focus and the screen's size.
xvfb_wait_window() {
  local title=$1 wait=${2:-10} deadline window focus screen size
  screen=$(xdotool getdisplaygeometry)
  deadline=$(xvfb__deadline "$wait")
  while xvfb__before "$deadline"; do
    xvfb__program_running || xvfb_fail "the program ended before its window was ready"
    window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    if [ -n "$window" ] && [ "$window" = "$focus" ]; then
      size=$(xdotool getwindowgeometry --shell "$window" |
        awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
      if [ "$size" = "$screen" ]; then
        XVFB_WINDOW=$window
        return 0
      fi
    fi
    sleep 0.05
  done
  xvfb_fail "no focused full-screen window \"$title\" within $wait s"
}

xvfb_hold() { xdotool keydown "$1"; }
xvfb_release() { xdotool keyup "$1"; }
# As a person taps: both events in one hand-over would lose the press.
xvfb_tap() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}
# matchbox closes the focused window on Alt+F4 by sending it a close request.
xvfb_close_window() { xdotool key alt+F4; }

xvfb_screenshot() {
  xwd -root -silent -display "$DISPLAY" | convert xwd:- "$1" || xvfb_fail "no screenshot"
}

xvfb_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

xvfb_wait_colour() {
  local x=$1 y=$2 expected=$3 wait=${4:-5} deadline seen=""
  deadline=$(xvfb__deadline "$wait")
  while xvfb__before "$deadline"; do
    xvfb_screenshot "$XVFB_WORK/screen.png"
    seen=$(xvfb_pixel "$XVFB_WORK/screen.png" "$x" "$y")
    if awk -v seen="$seen" -v expected="$expected" 'BEGIN {
         split(seen, s, " "); split(expected, e, " ")
         for (i = 1; i <= 3; ++i) if (s[i] == "" || s[i] - e[i] > 12 || e[i] - s[i] > 12) exit 1
       }'; then
      return 0
    fi
    sleep 0.05
  done
  xvfb_fail "at ($x, $y) the screen shows ($seen), not ($expected), after $wait s"
}

xvfb_wait_exit() {
  local wait=${1:-10} deadline
  deadline=$(xvfb__deadline "$wait")
  while xvfb__program_running; do
    xvfb__before "$deadline" || xvfb_fail "the program did not end within $wait s"
    sleep 0.02
  done
  XVFB_EXIT_STATUS=0
  wait "$XVFB_PROGRAM_PID" || XVFB_EXIT_STATUS=$?
  XVFB_PROGRAM_PID=""
}

xvfb_expect_display_lost() {
  local name=$1 started=$EPOCHREALTIME err=$XVFB_WORK/program-err.log
  xvfb_wait_exit 1
  echo "display $name lost: status $XVFB_EXIT_STATUS after $(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') s"
  [ "$XVFB_EXIT_STATUS" -eq 1 ] || xvfb_fail "ended with status $XVFB_EXIT_STATUS, not 1"
  [ "$(wc -l <"$err")" -eq 1 ] || xvfb_fail "wrote $(wc -l <"$err") lines on stderr, not one"
  grep -q "^marionette: .*display $name\b" "$err" || xvfb_fail "the line does not name display $name"
  cat "$err"
}

xvfb__stop_process() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

xvfb_stop() {
  xvfb__stop_process "$XVFB_PROGRAM_PID"
  xvfb__stop_process "$XVFB_WM_PID"
  xvfb__stop_process "$XVFB_SERVER_PID"
  XVFB_PROGRAM_PID="" XVFB_WM_PID="" XVFB_SERVER_PID=""
}

xvfb__on_exit() {
  local status=$1
  xvfb_stop
  if [ "$status" -eq 0 ] || [ "$status" -eq 77 ]; then
    rm -rf "$XVFB_WORK"
  else
    echo "kept the session's files in $XVFB_WORK" >&2
  fi
}
