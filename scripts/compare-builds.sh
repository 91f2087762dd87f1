#!/usr/bin/env bash
# Plays the same seeded matches in the Release build and in the sanitizer build and compares
# their state hashes frame by frame (--hash-every); names the first frame that differs.
#   scripts/compare-builds.sh [SEED...]      (default: seeds 1 2 3)
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3)
work="$(mktemp -d /tmp/compare-builds.XXXXXX)"
trap 'rm -rf "$work"' EXIT
status=0
for seed in "${seeds[@]}"; do
  for build in build build-asan; do
    "$here/$build/bin/football" --headless --autopilot --seed "$seed" --length 0 --until full-time \
      --hash-every 30 --trace "$work/$build.jsonl" >/dev/null || { echo "seed $seed: the $build run failed"; status=1; }
    grep '"type":"hash"' "$work/$build.jsonl" >"$work/$build.hashes"
  done
  lines="$(wc -l <"$work/build.hashes")"
  if [ "$lines" -eq 0 ]; then
    echo "seed $seed: no hash lines"; status=1
  elif cmp -s "$work/build.hashes" "$work/build-asan.hashes"; then
    echo "seed $seed: $lines hashes agree"
  else
    first="$(diff <(cat "$work/build.hashes") <(cat "$work/build-asan.hashes") | grep -m1 -o '"frame":[0-9]*')"
    echo "seed $seed: the builds differ, first at ${first:-the end of one trace}"; status=1
  fi
done
exit "$status"
