#!/usr/bin/env bash
# Plays seeded matches at each difficulty and checks their traces with trace_check.
# usage: scripts/check-traces.sh [BUILD_DIR] [FIRST_SEED] [LAST_SEED]
set -euo pipefail
build="${1:-build}"
first="${2:-1}"
last="${3:-40}"
out="$(mktemp -d)"
files=()
for d in 0 1 2; do
  for n in $(seq "$first" "$last"); do
    f="$out/d${d}_s${n}.jsonl"
    "$build/bin/football" --headless --autopilot --skip-intro --length 0 --until full-time \
      --panel-delay 30 --difficulty "$d" --seed "$n" --trace "$f" >/dev/null
    files+=("$f")
  done
done
status=0
"$build/bin/trace_check" "${files[@]}" || status=$?
rm -rf "$out"
exit $status
