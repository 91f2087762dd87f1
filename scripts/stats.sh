#!/usr/bin/env bash
# The statistics run of the match feel: all three levels on both sides with the bot in every
# style of play, then with nobody steering the user's side; prints every table and writes each
# run's JSON.
#   scripts/stats.sh [BUILD_DIR]
# Environment: MATCHES (bot matches per level and side, 100), IDLE_MATCHES (30), SEED (first
# seed, 1), STYLES (autopilot runner passer winger trickster), JOBS (parallel matches, 8), OUT
# (folder for stats_STYLE.json and stats_idle.json, BUILD_DIR).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${OUT:-$build}"
mkdir -p "$out"
common=(--headless --skip-intro --length 0 --until full-time --difficulty 0,1,2 --side 0,1
        --jobs "${JOBS:-8}" --seed "${SEED:-1}")
for style in ${STYLES:-autopilot runner passer winger trickster}; do
  echo "== bot style $style, ${MATCHES:-100} matches per level and side =="
  "$build/bin/football" "${common[@]}" --style "$style" --matches "${MATCHES:-100}" --stats "$out/stats_$style.json"
  echo
done
echo "== nobody steering, ${IDLE_MATCHES:-30} matches per level and side =="
"$build/bin/football" "${common[@]}" --matches "${IDLE_MATCHES:-30}" --stats "$out/stats_idle.json"
