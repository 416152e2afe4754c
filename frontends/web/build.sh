#!/usr/bin/env bash
# Builds the page into build/web/site: the game's core as WebAssembly and
# the static files, ready for any static file server. Quiet unless the
# build fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Debian's emscripten finds its node modules here and must not fetch.
export NODE_PATH=/usr/share/nodejs
[[ -f build/web/site/tapsum.wasm ]] || echo "web: building the page in build/web/site" >&2
# The build minifies the page's scripts with terser, from the committed
# package-lock.json (the browser tests' playwright-core comes with it).
(cd frontends/web && npm ci --no-audit --no-fund --prefer-offline --loglevel=error >/dev/null)
./tools/quietly cmake --preset web
./tools/quietly cmake --build --preset web
