#!/usr/bin/env bash
# Builds the page and runs its browser tests in Debian's chromium, driven by
# playwright-core from the committed package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/../.."
./frontends/web/build.sh  # installs playwright-core too
cd frontends/web
status=0
why=$(node chromium.mjs 2>&1) || status=$?
if ((status == 3)); then
  echo "browser tests skipped: chromium cannot start here: $why"
  exit 0
elif ((status != 0)); then
  echo "browser tests: frontends/web/chromium.mjs failed (exit $status): $why" >&2
  exit 1
fi
# Every test file ends once its tests have: a connection a browser left open
# (a video's keep-alive) must not hold the run. One file at a time: the
# level tests touch by where controls are drawn, and a machine loaded by
# several browsers at once has made a touch miss. A test that hangs fails
# by name after three minutes instead of holding CI until its own limit.
exec node --test --test-force-exit --test-concurrency=1 --test-timeout=180000 --test-reporter=spec tests/
