#!/usr/bin/env bash
# Makes the sound files that assets/scene.json lists under "clips": spoken commentary lines and
# footballer names with espeak-ng, whistle, kick, click and crowd loops with sox, and the menu
# music from a few synthesized notes. Every file is 22050 Hz mono Ogg Vorbis of exactly the
# clip's listed duration (the game times its sounds by those durations). Files already made
# from the same description are kept, so a second run does nothing.
#   scripts/make-sounds.sh [SCENE_FILE]     (default assets/scene.json)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
scene="${1:-$here/assets/scene.json}"

for tool in sox espeak-ng python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "make-sounds: $tool is missing (apt-get install sox espeak-ng python3); the game will be silent" >&2
    exit 0
  fi
done

exec python3 "$here/tools/make_sounds.py" "$scene"
