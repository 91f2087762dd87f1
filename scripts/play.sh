#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. With no display it plays a headless
# match with the autopilot and prints the report. Extra arguments go to the game.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$here/build" -- football
bash "$here/scripts/make-sounds.sh"
cd "$here"
if [ $# -gt 0 ]; then
  exec ./build/bin/football "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/bin/football
else
  echo "No display found: playing a headless match with the autopilot."
  exec ./build/bin/football --headless --autopilot --until full-time
fi
