#!/usr/bin/env bash
# Milliseconds from the start of the demo's process to its first picture in the
# real window, under a private Xvfb session with its window manager (matchbox),
# as bench/first_picture_watch sees the screen; RUNS runs (default 10), each in
# a new session, and their median:
#   first_picture.sh [-s WxHxDEPTH] [-n RUNS] [BUILD_DIR]      (default build/)
# e.g. bench/first_picture.sh          bench/first_picture.sh -s 1280x720x24 build
set -euo pipefail
usage="usage: $0 [-s WxHxDEPTH] [-n RUNS] [BUILD_DIR]"
screen=640x480x16 runs=10
while getopts "s:n:" option; do
  case $option in
    s) screen=$OPTARG ;;
    n) runs=$OPTARG ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
for run in $(seq "$runs"); do
  bash -c "source '$here/../tests/e2e/xvfb_session.sh'; xvfb_require_tools; xvfb_start $screen
           '$build/bench/first_picture_watch' '$build/bin/marionette'" || exit 1
  echo "run $run" >&2
done | sort -n | awk -v screen="$screen" '{ ms[NR] = $1 } END {
  if (NR == 0) exit 1
  median = NR % 2 ? ms[(NR + 1) / 2] : (ms[NR / 2] + ms[NR / 2 + 1]) / 2
  printf "first picture on %s: median %.0f ms of %d runs (%.0f to %.0f)\n", screen, median, NR, ms[1], ms[NR]
}'
