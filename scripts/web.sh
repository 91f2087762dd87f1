#!/usr/bin/env bash
# Builds the browser version into build-web/site (the game, its scene and sounds, one
# index.html, the web app manifest and the offline service worker) and serves it:
#   scripts/web.sh [--no-serve] [--no-install] [--port N] [--dir BUILD_DIR]
# Installs what is missing first (unless --no-install): emscripten and chromium from Debian,
# Bullet's source from Debian's source archive (once per build folder), the navigation library
# from npm, and the sounds.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
serve=1
install=1
out="$here/build-web"
port="${FOOTBALL_WEB_PORT:-8080}"
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --no-install) install=0 ;;
    --port) port="$2"; shift ;;
    --dir) out="$(mkdir -p "$2" && cd "$2" && pwd)"; shift ;;
    *) echo "web.sh: unknown argument $1 (use --no-serve, --no-install, --port N, --dir BUILD_DIR)" >&2; exit 2 ;;
  esac
  shift
done
# Debian's emscripten runs its JavaScript tools with the system's node modules.
export NODE_PATH=/usr/share/nodejs

if [ "$install" = 1 ]; then
  bash "$here/scripts/install-deps.sh"
  bash "$here/scripts/install-web-deps.sh" "$out"
  bash "$here/scripts/make-sounds.sh"
fi

if [ ! -f "$out/build.ninja" ]; then
  emcmake cmake -S "$here/web" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBULLET_SOURCE_DIR="$out/deps/bullet" >/dev/null
fi
ninja -C "$out" -j "${FOOTBALL_WEB_JOBS:-$(nproc)}"
node "$here/web/package-site.mjs" "$here" "$out/compiled" "$out/site"

if [ "$serve" = 1 ]; then
  exec node "$here/web/serve.mjs" "$out/site" "$port"
fi
