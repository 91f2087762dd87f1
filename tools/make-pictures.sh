#!/usr/bin/env bash
# Renders the menu slideshow's pictures with the game's own renderer: the stadium from the
# introduction's first camera, a team lined up before kick-off, and a goal celebration, each
# at the slideshow frame's shape (550 x 160, drawn at twice that), into assets/pictures/.
#   tools/make-pictures.sh [BUILD_DIR]        (default: build; needs a display or Xvfb)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
game="$build/bin/football"
out="$here/assets/pictures"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 140 160); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
    break
  done
  export LIBGL_ALWAYS_SOFTWARE=1
fi
export SDL_AUDIODRIVER=dummy
mkdir -p "$out"
shape="--window 1100x320 --no-ui"
# The introduction's first stage looks over the whole stadium; its second shows the blue team.
"$game" $shape --autopilot --seed 1 --length 0 --prefs "$work/a.prefs" \
  --screenshot 6 "$out/stadium.png" --screenshot 24 "$out/lineup.png" --seconds 24.2 >/dev/null
# A player who has seen the introduction skips it; seed 1 scores in the first minute and the
# celebration camera circles the scorer.
printf 'football-prefs 1\ni btnintro 1\nend 1 6e121f04\n' > "$work/b.prefs"
"$game" $shape --autopilot --skip-intro --seed 1 --length 0 --prefs "$work/b.prefs" \
  --screenshot 32 "$out/celebration.png" --seconds 32.2 >/dev/null
ls -l "$out"
