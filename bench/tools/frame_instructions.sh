#!/usr/bin/env bash
# Instructions per idle training-room frame, counted by callgrind over the measured frames only
# (boot and start-up are not counted): fresh player and late game.
#   bench/tools/frame_instructions.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
build=${1:-build/default}
frames=${2:-3000}
tool="$build/bench/late_game"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for kind in fresh late; do
  valgrind --tool=callgrind --toggle-collect=cavolta_measured_frames --callgrind-out-file="$out/$kind.cg" \
    "$tool" frames "$kind" "$frames" >"$out/$kind.txt" 2>"$out/$kind.err"
  total=$(callgrind_annotate "$out/$kind.cg" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  echo "$kind: $(cat "$out/$kind.txt")"
  echo "$kind: $((total / frames)) instructions per frame ($total over $frames frames)"
done
