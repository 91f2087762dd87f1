#!/usr/bin/env bash
# Plays many seeded matches under AddressSanitizer + UndefinedBehaviorSanitizer and reports what
# went wrong:
#   scripts/soak.sh N [FIRST_SEED]
# Match k (seed FIRST_SEED + k) draws from its seed a difficulty, a length, a side and who
# plays: the autopilot, nobody (the headless stand-in only taps the menus and panels), or a random
# input script of joystick moves, button presses, zoom taps and pauses that are resumed. Each runs
# to full time in the sanitizer build (build-asan, made by scripts/test.sh) on every core
# (SOAK_JOBS to change), under a run limit and a wall-clock guard. Prints matches run, crashes,
# sanitizer reports, runs that did not end, and the first failing command line; exits 1 if any
# (the runs' files are then kept for study; SOAK_KEEP=1 keeps them always).
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
count="${1:?usage: scripts/soak.sh N [FIRST_SEED]}"
first="${2:-1}"
[[ "$count" =~ ^[0-9]+$ && "$first" =~ ^[0-9]+$ ]] || { echo "soak.sh: N and FIRST_SEED are whole numbers" >&2; exit 2; }
bin="$here/build-asan/bin/football"
[ -x "$bin" ] || { echo "soak.sh: $bin is missing: build it with scripts/test.sh (or scripts/build.sh build-asan -DFOOTBALL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG='-g -Og')" >&2; exit 2; }
jobs="${SOAK_JOBS:-$(nproc)}"
work="$(mktemp -d /tmp/soak.XXXXXX)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$work/san"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$work/san"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp"

# One match: writes its command line, its exit status and what it printed into $work/SEED.*
play() {
  local seed="$1"
  RANDOM="$seed"  # every draw below follows from the seed
  local keys=(32 110 109 108) values=(-1 -0.7 -0.3 0 0.3 0.7 1)
  local difficulty=$((RANDOM % 3)) length=$((RANDOM % 10)) side=$((RANDOM % 2)) who=$((RANDOM % 3))
  length=$(( length < 6 ? 0 : length < 9 ? 1 : 2 ))  # mostly six-minute matches
  local args=(--headless --seed "$seed" --difficulty "$difficulty" --length "$length" --side "$side"
              --until full-time --limit 3600)
  local minutes=$(( length == 0 ? 6 : length == 1 ? 10 : 16 ))
  case "$who" in
    0) args+=(--autopilot) ;;
    1) ;;  # nobody steers
    2)
      local input="$work/$seed.input" t=0 end=$(( 61 + minutes * 80 ))
      : >"$input"
      while [ "$t" -lt "$end" ]; do
        t=$(( t + 1 + RANDOM % 6 ))
        case $((RANDOM % 8)) in
          0|1) echo "$t.$((RANDOM % 10)) axis Horizontal ${values[RANDOM % 7]}" ;;
          2|3) echo "$t.$((RANDOM % 10)) axis Vertical ${values[RANDOM % 7]}" ;;
          4) local key="${keys[RANDOM % 4]}"
             echo "$t press $key"; echo "$t.$((RANDOM % 10)) release $key" ;;
          5) echo "$t tap btn_set_camZoom" ;;
          # A pause and, later, its resume: taps of the two controls, so that a pause tap while
          # the pause control is hidden (introduction, goal, half time) leaves nothing paused.
          6) echo "$t tap btn_pause 1"; echo "$((t + 1 + RANDOM % 20)) tap btn_pause 0" ;;
          7) echo "$t tap btn_skip_intro" ;;
        esac
      done >>"$input"
      args+=(--input "$input") ;;
  esac
  echo "$bin ${args[*]}" >"$work/$seed.cmd"
  timeout 1800 "$bin" "${args[@]}" >"$work/$seed.out" 2>"$work/$seed.err"
  echo $? >"$work/$seed.rc"
}
export -f play
export bin work

seq "$first" $(( first + count - 1 )) | xargs -P "$jobs" -I{} bash -c 'play {}'

run=0 crashes=0 endless=0 failed=0 firstfail=""
for ((s = first; s < first + count; ++s)); do
  [ -f "$work/$s.rc" ] || continue
  run=$((run + 1))
  rc="$(cat "$work/$s.rc")"
  case "$rc" in
    0) continue ;;
    3|124) endless=$((endless + 1)) ;;  # stopped at its run limit, or killed by the guard
    *) crashes=$((crashes + 1)) ;;
  esac
  failed=$((failed + 1))
  [ -z "$firstfail" ] && firstfail="$(cat "$work/$s.cmd")   (exit $rc, output in $work/$s.err)"
done
reports="$(cat "$work"/san.* 2>/dev/null | grep -cE '^==[0-9]+==ERROR|runtime error:')"
echo "matches run: $run of $count"
echo "crashes: $crashes"
echo "sanitizer reports: $reports"
echo "runs that did not end: $endless"
echo "first failing command line: ${firstfail:-none}"
if [ "$failed" -eq 0 ] && [ "$reports" -eq 0 ] && [ "$run" -eq "$count" ] && [ -z "${SOAK_KEEP:-}" ]; then
  rm -rf "$work"
  exit 0
fi
echo "kept for study: $work"
exit 1
