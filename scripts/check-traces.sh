#!/usr/bin/env bash
# Plays seeded matches at each difficulty and side and checks their traces with trace_check.
# usage: scripts/check-traces.sh [BUILD_DIR] [FIRST_SEED] [LAST_SEED] [TRACE_CHECK]
set -euo pipefail
build="${1:-build}"
first="${2:-1}"
last="${3:-40}"
check="${4:-$build/bin/trace_check}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for d in 0 1 2; do
  for side in 0 1; do
    for n in $(seq "$first" "$last"); do
      echo "$d $side $n"
    done
  done
done | xargs -P "${JOBS:-$(nproc)}" -n 3 sh -c '
  "$0/bin/football" --headless --autopilot --skip-intro --length 0 --until full-time \
    --panel-delay 30 --difficulty "$1" --side "$2" --seed "$3" --trace "'"$out"'/d$1_side$2_s$3.jsonl" >/dev/null' "$build"
"$check" "$out"/*.jsonl
