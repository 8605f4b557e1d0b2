#!/usr/bin/env bash
# Wall time of `cavolta run` of a script that waits one day of game time (5,184,000 frames of
# 1/60 s): the fresh player after the opening ("fresh"), a new data folder (which waits in the
# opening's first fight, "fresh folder"), the late-game save, and the same save an hour after it
# was written ("late, an hour away": the returning player, whose offline-earning icon follows the
# pet all day).
#   bench/tools/day_run.sh [BUILD_DIR] [WAIT]
set -euo pipefail
build=${1:-build/default}
wait=${2:-24h}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait %s\n' "$wait" >"$work/day.txt"
mkdir -p "$work/fresh folder"
"$build/bench/late_game" opening "$work/fresh" 2>/dev/null
"$build/bench/late_game" save "$work/late" 2>/dev/null
cp -r "$work/late" "$work/late, an hour away"
perl -pi -e 's/("EndPlayTime":\s*)([0-9.]+)/$1 . ($2 - 3600)/e' "$work/late, an hour away/game-save.json"
# Wall time, and the processor time beside it: on a shared machine the wall time carries the
# other loads' waits, the processor time far less.
TIMEFORMAT='%R %U %S'
for kind in fresh "fresh folder" late "late, an hour away"; do
  t=$( { time "$build/cavolta" --data-dir "$work/$kind" --offline run "$work/day.txt" >/dev/null 2>"$work/$kind.err"; } 2>&1 )
  read -r real user sys <<<"$t"
  printf '%s: wait %s in %.2f s (processor %.2f s)\n' "$kind" "$wait" "$real" "$(echo "$user + $sys" | bc)"
done
