#!/usr/bin/env bash
# CPU share of one core taken by a presenting program under a private Xvfb
# session, from /proc (utime + stime of all its threads), after a warm-up; with
# -w the program is a client of weston nested in that session (Wayland), with
# -y of sway on its headless backend, at the screen's size (no X server then;
# its server share is sway's):
#   present_cpu.sh [-w] [-s WxHxDEPTH] [-t SECONDS] [-p PRESSES] [-k KEY] [-n TITLE] PROGRAM [ARGS...]
# e.g. bench/present_cpu.sh -s 1280x720x24 build/tests/window_probe
#      bench/present_cpu.sh build/bin/marionette
#      bench/present_cpu.sh -p 2 build/bin/marionette   # Space twice: render mode 2
#      bench/present_cpu.sh -w -s 640x480x24 build/bin/marionette
#      bench/present_cpu.sh -w -s 1280x720x24 -p 1 -k p build/bin/marionette-tool view  # paused
#      bench/present_cpu.sh -s 1280x720x24 -n "marionette-tool view" build/bin/marionette-tool view --size 1280x720
# TITLE (default Form1) names the X11 window to wait for, which the window
# manager makes as large as the screen.
#      bench/present_cpu.sh -y -s 1280x720x24 build/bin/marionette-tool view --size 1280x720
# PRESSES taps of KEY (xdotool's name, default space; wtype's under sway) come
# before the warm-up.
# Prints the program's share, its thread count and resident memory, and the
# X server's share.
set -euo pipefail
usage="usage: $0 [-w|-y] [-s WxHxDEPTH] [-t SECONDS] [-p PRESSES] [-k KEY] [-n TITLE] PROGRAM [ARGS...]"
screen=640x480x16 seconds=10 warmup=2 presses=0 key=space wayland="" title=Form1
while getopts "wys:t:p:k:n:" option; do
  case $option in
    w) wayland=weston ;;
    y) wayland=sway ;;
    s) screen=$OPTARG ;;
    t) seconds=$OPTARG ;;
    p) presses=$OPTARG ;;
    k) key=$OPTARG ;;
    n) title=$OPTARG ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
# shellcheck source=tests/e2e/xvfb_session.sh
source "$(dirname "$0")/../tests/e2e/xvfb_session.sh"
# shellcheck source=tests/e2e/weston_session.sh
source "$(dirname "$0")/../tests/e2e/weston_session.sh"
# shellcheck source=tests/e2e/sway_session.sh
source "$(dirname "$0")/../tests/e2e/sway_session.sh"
xvfb_require_tools
[ "$wayland" != weston ] || weston_require
[ "$wayland" != sway ] || sway_require

# utime + stime in clock ticks (fields 14 and 15 after the command name).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

if [ "$wayland" = sway ]; then
  size=${screen%x*}
  sway_start "${size%x*}" "${size#*x}"
  xvfb_launch "$@"
  XVFB_SERVER_PID=$SWAY_PID
  sleep 1
elif [ "$wayland" = weston ]; then
  xvfb_start "$screen"
  trap 'status=$?; weston_stop; xvfb__on_exit $status' EXIT
  weston_start
  xvfb_launch env -u DISPLAY WAYLAND_DISPLAY="$WESTON_DISPLAY" "$@"
  sleep 1  # its window has no X11 window to wait for
else
  xvfb_start "$screen"
  xvfb_launch "$@"
  xvfb_wait_window "$title"
fi
for ((press = 0; press < presses; ++press)); do
  if [ "$wayland" = sway ]; then sway_type "$key"; else xvfb_tap "$key"; fi
  sleep 0.2
done
sleep "$warmup"
hz=$(getconf CLK_TCK)
program_before=$(cpu_ticks "$XVFB_PROGRAM_PID")
server_before=$(cpu_ticks "$XVFB_SERVER_PID")
start=$(date +%s.%N)
sleep "$seconds"
xvfb__program_running || xvfb_fail "the program ended during the measurement"
program_after=$(cpu_ticks "$XVFB_PROGRAM_PID")
server_after=$(cpu_ticks "$XVFB_SERVER_PID")
end=$(date +%s.%N)
threads=$(find "/proc/$XVFB_PROGRAM_PID/task" -mindepth 1 -maxdepth 1 | wc -l)
resident_kb=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$XVFB_PROGRAM_PID/status")
awk -v p=$((program_after - program_before)) -v s=$((server_after - server_before)) \
    -v hz="$hz" -v start="$start" -v end="$end" -v threads="$threads" -v screen="$screen" \
    -v kb="$resident_kb" -v on="${wayland:+ under $wayland}" \
    -v server="$([ "$wayland" = sway ] && echo sway || echo "X server")" 'BEGIN {
  wall = end - start
  printf "screen %s%s: program %.1f%% of one core (%d threads, %.1f MB resident), %s %.1f%%, over %.1f s\n",
         screen, on, 100 * p / hz / wall, threads, kb / 1024, server, 100 * s / hz / wall, wall
}'
