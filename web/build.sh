#!/usr/bin/env bash
# Builds the page into build/web/site: the game's core as WebAssembly and
# the static files, ready for any static file server.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its node modules here and must not fetch.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DTAPSUM_TESTS=OFF -DTAPSUM_BENCH=OFF >/dev/null
cmake --build build/web
