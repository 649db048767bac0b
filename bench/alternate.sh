#!/usr/bin/env bash
# Runs two commands one after the other, RUNS times, and prints what each run
# writes on its standard output, every line headed by the command's letter and
# the run: on a busy machine only runs made side by side can be compared.
#   alternate.sh RUNS 'COMMAND A' 'COMMAND B'
# e.g. bench/alternate.sh 6 '/tmp/old/build/bench/frame_bench --benchmark_filter=WholeFrame/ 2>/dev/null' \
#                           'build/bench/frame_bench --benchmark_filter=WholeFrame/ 2>/dev/null'
#      bench/alternate.sh 4 'bench/present_cpu.sh /tmp/old/build/bin/marionette' \
#                           'bench/present_cpu.sh build/bin/marionette'
# Each command runs through bash on core 3 (`taskset`), as the figures in
# docs/PERFORMANCE.md were measured.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 RUNS 'COMMAND A' 'COMMAND B'" >&2; exit 2; }
runs=$1
for ((run = 1; run <= runs; ++run)); do
  for label in A B; do
    if [ $label = A ]; then command=$2; else command=$3; fi
    taskset -c 3 bash -c "$command" | sed "s/^/$label $run: /"
  done
done
