#!/usr/bin/env bash
# Peak resident memory of the program with its main windows open on a data
# file: the invoice list, the product list on "All", the customer window on
# the busiest customer, the delivery list, the drop tracker on "All" and the
# dashboard, opened through their menu commands on a real (virtual) X display.
# The file given is copied first and never changed.
#
#   scripts/peak-memory.sh [BUILD_DIR] DATA_FILE
# Prints the benchmark line, whose peakMB is the high-water mark (VmHWM).
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
BUILD="$HERE/../build"
if [ $# -eq 2 ]; then
  BUILD=$1
  shift
fi
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 [BUILD_DIR] DATA_FILE" >&2
  exit 2
fi
BENCH="$BUILD/bench/kovo-bench-ui"
[ -x "$BENCH" ] || { echo "peak-memory: $BENCH is not built (cmake --build $BUILD --target kovo-bench-ui)" >&2; exit 1; }

DATA=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
KOVO_BENCH_DATAFILE="$DATA" QT_QPA_PLATFORM=xcb \
  "$HERE/with-xvfb.sh" "$BENCH" --benchmark_filter='^BM_PeakMemoryMainWindows' 2>/dev/null |
  grep BM_PeakMemoryMainWindows
