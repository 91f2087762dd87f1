#!/usr/bin/env bash
# Installs what the browser build and its test need beyond the Debian packages of
# scripts/install-deps.sh, when missing:
#   scripts/install-web-deps.sh BUILD_DIR
# node and npm when the machine has none, Bullet's source from Debian's source archive into
# BUILD_DIR/deps/bullet (through an apt source list kept in the build folder, so the system's
# own lists stay as they are), and the npm packages of web/ and tests/web/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: install-web-deps.sh BUILD_DIR}"
mkdir -p "$out" && out="$(cd "$out" && pwd)"

missing=()
# node and npm may come from elsewhere than Debian (npm is inside some nodejs builds).
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Bullet's source: only its src/ folder is compiled, into the web build.
if [ ! -f "$out/deps/bullet/src/btBulletDynamicsAll.cpp" ]; then
  apt="$out/deps/apt"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$out/deps/download"
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
    > "$apt/sources.list"
  opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d" -o "Dir::State::Lists=$apt/lists"
        -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  apt-get "${opts[@]}" update -q >/dev/null
  (cd "$out/deps/download" && apt-get "${opts[@]}" source --download-only bullet >/dev/null)
  rm -rf "$out/deps/bullet.tmp" && mkdir -p "$out/deps/bullet.tmp"
  tar -xf "$out"/deps/download/bullet_*.orig.tar.* -C "$out/deps/bullet.tmp" --strip-components=1
  mv "$out/deps/bullet.tmp" "$out/deps/bullet"
fi

for dir in web tests/web; do
  if [ ! -d "$here/$dir/node_modules" ] || [ "$here/$dir/package.json" -nt "$here/$dir/node_modules/.package-lock.json" ]; then
    (cd "$here/$dir" && npm install --no-audit --no-fund --loglevel=error)
  fi
done
