#!/usr/bin/env bash
# Builds the browser version into build-web/site (the game, its scene and sounds, one
# index.html, the web app manifest and the offline service worker) and serves it:
#   scripts/web.sh [--no-serve] [--port N]
# Installs what is missing first: emscripten and chromium from Debian, Bullet's source from
# Debian's source archive (once per build folder), the navigation library from npm.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
serve=1
port="${FOOTBALL_WEB_PORT:-8080}"
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "web.sh: unknown argument $1 (use --no-serve, --port N)" >&2; exit 2 ;;
  esac
  shift
done
out="$here/build-web"
export NODE_PATH=/usr/share/nodejs

bash "$here/scripts/install-deps.sh"
bash "$here/scripts/install-web-deps.sh" "$out"
bash "$here/scripts/make-sounds.sh"

if [ ! -f "$out/build.ninja" ]; then
  emcmake cmake -S "$here/web" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBULLET_SOURCE_DIR="$out/deps/bullet" >/dev/null
fi
ninja -C "$out" -j "${FOOTBALL_WEB_JOBS:-$(nproc)}" football
node "$here/web/package-site.mjs" "$here" "$out/site"

if [ "$serve" = 1 ]; then
  exec node "$here/web/serve.mjs" "$out/site" "$port"
fi
