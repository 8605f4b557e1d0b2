#!/usr/bin/env bash
# Instructions per idle training-room frame, counted by callgrind over the measured frames only
# (boot, start-up and the opening's play are not counted): the fresh player back in the idle room
# after the opening, the opening's first fight on a new data folder ("fresh fight"), the late game,
# and the last-level player (the late game without its equipment, "last level").
#   bench/tools/frame_instructions.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
build=${1:-build/default}
frames=${2:-3000}
tool="$build/bench/late_game"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for kind in fresh fight late level; do
  valgrind --tool=callgrind --toggle-collect=cavolta_measured_frames --callgrind-out-file="$out/$kind.cg" \
    "$tool" frames "$kind" "$frames" >"$out/$kind.txt" 2>"$out/$kind.err"
  total=$(callgrind_annotate "$out/$kind.cg" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  label=$kind
  [ "$kind" = fight ] && label="fresh fight"
  [ "$kind" = level ] && label="last level"
  echo "$label: $(cat "$out/$kind.txt")"
  # The payouts' pace: each payout's flights and listeners cost far more than an idle frame.
  payouts=$(callgrind_annotate --tree=calling "$out/$kind.cg" 2>/dev/null |
    grep -m1 -o 'GameRoomManager::GenerateMoney() ([0-9,]*x)' | grep -o '[0-9,]*x' | tr -d ',x' || true)
  echo "$label: $((total / frames)) instructions per frame ($total over $frames frames), ${payouts:-0} payouts"
done
