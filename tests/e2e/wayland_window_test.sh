#!/usr/bin/env bash
# The demo on its own Wayland window under weston (its x11 backend, nested in
# Xvfb): its picture checked region by region against the offscreen run, real
# keys (typed into weston's X11 window), Escape's clean exit, and the exit when
# the compositor ends under it:
#   wayland_window_test.sh MARIONETTE MARIONETTE_TOOL
set -euo pipefail
program=$1
tool=$2
# shellcheck source=tests/e2e/xvfb_session.sh
source "${0%/*}/xvfb_session.sh"
# shellcheck source=tests/e2e/demo_screen.sh
source "${0%/*}/demo_screen.sh"
xvfb_require_tools
command -v weston >/dev/null || { echo "skipped: missing weston (scripts/install-deps --tests installs it)"; exit 77; }

weston_pid=""
stop_weston() {
  [ -n "$weston_pid" ] || return 0
  kill "$weston_pid" 2>/dev/null || true
  wait "$weston_pid" 2>/dev/null || true
  weston_pid=""
}

# weston's output is one 640x480 window over the whole X screen; the
# demo's full-screen window covers the output, so the screen shows its picture.
start_weston() {
  local deadline
  export XDG_RUNTIME_DIR=$XVFB_WORK/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n' >"$XVFB_WORK/weston.ini"
  weston --config="$XVFB_WORK/weston.ini" --backend=x11-backend.so --use-pixman \
    --width=640 --height=480 --socket=marionette-test >"$XVFB_WORK/weston.log" 2>&1 &
  weston_pid=$!
  deadline=$(xvfb__deadline 10)
  until [ -S "$XDG_RUNTIME_DIR/marionette-test" ] && xdotool search --onlyvisible --class '^Weston Compositor$' >/dev/null 2>&1; do
    kill -0 "$weston_pid" 2>/dev/null || xvfb_fail "weston did not start"
    xvfb__before "$deadline" || xvfb_fail "weston was not ready within 10 s"
    sleep 0.05
  done
}

launch() {
  xvfb_launch env -u DISPLAY WAYLAND_DISPLAY=marionette-test \
    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program"
  wait_region "$sky" same 10
}

exit_time() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'; }

xvfb_start 640x480x24
trap 'status=$?; stop_weston; xvfb__on_exit $status' EXIT
"$tool" shot --frames 3 --out "$XVFB_WORK/standing.png" || xvfb_fail "no offscreen picture to compare with"
start_weston

launch
for region in "$ground" "$help" "$fps_label"; do
  wait_region "$region" same
done
# Space twice: the skeleton lines alone; once more: solid again.
xvfb_tap space
xvfb_tap space
wait_yellow
xvfb_tap space
xvfb_screenshot "$XVFB_WORK/before.png"
xvfb_hold Left
sleep 0.3
xvfb_release Left
wait_region "$ground" different 2 "$XVFB_WORK/before.png"

xvfb_hold Escape
started=$EPOCHREALTIME
xvfb_wait_exit 1
xvfb_release Escape
[ "$XVFB_EXIT_STATUS" -eq 0 ] || xvfb_fail "Escape ended marionette with status $XVFB_EXIT_STATUS"
echo "Escape: status 0 after $(exit_time "$started") s"
[ ! -s "$XVFB_WORK/program-err.log" ] || xvfb_fail "marionette wrote on stderr on a normal run"

launch
started=$EPOCHREALTIME
stop_weston
xvfb_wait_exit 1
echo "weston ended: status $XVFB_EXIT_STATUS after $(exit_time "$started") s"
[ "$XVFB_EXIT_STATUS" -eq 1 ] || xvfb_fail "ended with status $XVFB_EXIT_STATUS, not 1"
err=$XVFB_WORK/program-err.log
[ "$(wc -l <"$err")" -eq 1 ] || xvfb_fail "wrote $(wc -l <"$err") lines on stderr, not one"
grep -q "^marionette: .*display marionette-test\b" "$err" || xvfb_fail "the line does not name the display"
cat "$err"
echo "passed"
