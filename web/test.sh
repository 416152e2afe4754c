#!/usr/bin/env bash
# Builds the page and runs its browser tests in Debian's chromium, driven by
# playwright-core from the committed package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."
./web/build.sh
(cd web && npm ci --no-audit --no-fund --prefer-offline --loglevel=error >/dev/null)
cd web
if ! why=$(node chromium.mjs 2>&1); then
  echo "browser tests skipped: chromium cannot start here: $why"
  exit 0
fi
exec node --test --test-reporter=spec tests/
