#!/usr/bin/env bash
# Fuzzes what players and tools hand the game: scene files, --input scripts, preferences files.
#   scripts/fuzz.sh SECONDS
# Builds the libFuzzer targets (clang 14, ASan + UBSan) in build-fuzz, replays every seed and
# every past crash file in fuzz/ as a regression test, then fuzzes each target for SECONDS, all
# of them at once. A crash is saved to fuzz/crashes/TARGET/ (commit it with its fix: it is
# replayed from then on). Prints runs, corpus size and crashes per target; fails on any crash.
# The scene target also changes what a scene means (fuzz/fuzz_scene.cpp): numbers swapped for
# extremes, objects and components removed, references renamed.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: scripts/fuzz.sh SECONDS}"
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: SECONDS must be a whole number, got $seconds" >&2; exit 2; }
targets=(scene input prefs)
dir="$here/build-fuzz"
clang="$(command -v clang++-14 || command -v clang++)" || { echo "fuzz.sh: clang++-14 is missing (scripts/install-deps.sh)" >&2; exit 2; }

# Line tables are all the sanitizers' reports need: without the rest of the debug information
# the fuzz build compiles about a fifth faster, and the targets run as fast as before.
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_CXX_COMPILER="$clang" \
  -DFOOTBALL_WINDOW=OFF -DFOOTBALL_SANITIZE=ON -DFOOTBALL_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null || exit 1
ninja -C "$dir" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" "${targets[@]/#/fuzz_}" || exit 1

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0

echo "== Replaying the seed corpus and past crash files"
for t in "${targets[@]}"; do
  files=("$here/fuzz/corpus/$t"/* "$here/fuzz/crashes/$t"/*)
  files=("${files[@]##*/\*}")  # globs that matched nothing
  mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -v '^$')
  if "$dir/bin/fuzz_$t" -rss_limit_mb=4096 -timeout=30 "${files[@]}" >"$dir/replay_$t.log" 2>&1; then
    echo "fuzz_$t: ${#files[@]} files replayed, no fault"
  else
    echo "fuzz_$t: a replayed file fails, see $dir/replay_$t.log"; failed=1
  fi
done

if [ "$seconds" -gt 0 ]; then
  echo "== Fuzzing each target for $seconds s"
  pids=()
  for t in "${targets[@]}"; do
    mkdir -p "$dir/corpus/$t" "$here/fuzz/crashes/$t"
    dict="$here/fuzz/json.dict"; [ "$t" != scene ] && dict="$here/fuzz/$t.dict"
    "$dir/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=200000 \
      -dict="$dict" -artifact_prefix="$here/fuzz/crashes/$t/" -print_final_stats=1 \
      "$dir/corpus/$t" "$here/fuzz/corpus/$t" >"$dir/fuzz_$t.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!targets[@]}"; do
    t="${targets[$i]}"
    wait "${pids[$i]}"; rc=$?
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/fuzz_$t.log" | grep -o '[0-9]*$' | tail -1)"
    corpus="$(find "$dir/corpus/$t" -type f | wc -l)"
    faults="$(grep -c '^==[0-9]*==ERROR\|runtime error:\|^==[0-9]*== ERROR: libFuzzer' "$dir/fuzz_$t.log")"
    echo "fuzz_$t: ${runs:-0} runs in $seconds s, corpus $corpus files, faults $faults, exit $rc (log: $dir/fuzz_$t.log)"
    [ "$rc" -ne 0 ] && failed=1
  done
fi
exit "$failed"
