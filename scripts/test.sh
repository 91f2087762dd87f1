#!/usr/bin/env bash
# Installs what is missing, builds the game and every test, and runs them twice: in a Release
# build and in an AddressSanitizer + UndefinedBehaviorSanitizer build; between the two, the
# browser build's test in headless Chromium. Then checks that both native builds play the same
# matches frame by frame, plays a small soak under the sanitizers and replays and briefly runs
# the fuzz targets.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/install-web-deps.sh" "$here/build-web"
jobs="${JOBS:-$(nproc)}"  # JOBS=N caps the parallel work on a shared machine
started=$SECONDS
# Names a step with the minutes and seconds the test command has run so far.
step() { printf '== %s (at %dm%02ds)\n' "$1" $(( (SECONDS - started) / 60 )) $(( (SECONDS - started) % 60 )); }

bash "$here/scripts/make-sounds.sh"
# The browser build goes on beside the native one; its test runs after the Release tests.
bash "$here/scripts/web.sh" --no-install --no-serve > "$here/build-web/build.log" 2>&1 &
web_build=$!
trap 'kill "$web_build" 2>/dev/null || true' EXIT
step "Release build, the browser build beside it"
bash "$here/scripts/build.sh" "$here/build" -DFOOTBALL_WERROR=ON
step "Release tests"
(cd "$here/build" && ctest --output-on-failure -j "$jobs")

step "Browser test"
wait "$web_build" || { tail -n 40 "$here/build-web/build.log"; echo "the browser build failed" >&2; exit 1; }
node "$here/build-web/web_numbers_test.js"
node "$here/tests/web/sound_mixer_test.mjs" "$here/build-web/compiled/mixer.wasm"
node "$here/tests/web/browser_test.mjs" "$here/build-web/site" "$here/build-web/browser-test.png"

# The sanitizer build makes only what its tests run, without the tests in a window (their code is
# the client's drawing, checked above; the software OpenGL driver is slow under the sanitizers). It
# optimises for debugging (-Og): it compiles about as fast as -O0 and plays a match about four
# times faster. Line tables (-g1) are all the sanitizers' reports need.
step "Sanitizer build"
bash "$here/scripts/build.sh" "$here/build-asan" -DFOOTBALL_WERROR=ON -DFOOTBALL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -Og" -DFOOTBALL_WINDOW_TESTS=OFF -- test_programs
step "Sanitizer tests"
# The software OpenGL driver is not built with the sanitizers: its leaks are not ours.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp"
# Twenty whole matches are played in the Release pass; under the sanitizers one match stands in.
(cd "$here/build-asan" && ctest --output-on-failure -j "$jobs" -LE window -E "TwentySeeds")

step "Release and sanitizer builds agree frame by frame"
bash "$here/scripts/compare-builds.sh" 1 2 3
step "Soak: 40 matches under the sanitizers"
bash "$here/scripts/soak.sh" 40
step "Fuzzing: corpus and past crashes replayed, then 30 s a target"
bash "$here/scripts/fuzz.sh" 30
step "Done"
