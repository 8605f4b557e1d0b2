#!/usr/bin/env bash
# Instructions a `cavolta run` of `wait` costs per frame, driver and all, on a fresh data folder:
# the difference between a long and a short wait, so start-up and shutdown cancel out. Set beside
# the game's own frame (frame_instructions.sh), it shows what the driver's loop adds.
#   bench/tools/wait_instructions.sh [BUILD_DIR] [SHORT_MINUTES] [LONG_MINUTES]
set -euo pipefail
build=${1:-build/default}
short=${2:-2}
long=${3:-6}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() {
  printf 'wait %sm\n' "$1" >"$work/wait.txt"
  rm -rf "$work/data"
  mkdir -p "$work/data"
  valgrind --tool=callgrind --callgrind-out-file="$work/run.cg" \
    "$build/cavolta" --data-dir "$work/data" --offline run "$work/wait.txt" >/dev/null 2>"$work/run.err"
  callgrind_annotate "$work/run.cg" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
}
a=$(count "$short")
b=$(count "$long")
frames=$(( (long - short) * 60 * 60 ))
echo "wait ${short}m: $a instructions; wait ${long}m: $b"
echo "$(( (b - a) / frames )) instructions per frame of wait (over $frames frames)"
