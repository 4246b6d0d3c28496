#!/usr/bin/env bash
# Installs what building and running Scrivel need and is missing, builds the
# program alone (no tests, no benchmarks) and starts it.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
SCRIVEL_PACKAGES="build run" SCRIVEL_TARGET=scrivel \
  "$repo/scripts/setup.sh" "$repo/build" -DSCRIVEL_TESTS=OFF -DSCRIVEL_BENCHMARKS=OFF

program="$repo/build/app/scrivel"
if [ -z "${DISPLAY:-}" ]; then
  echo "run: no X display (DISPLAY is not set), so Scrivel cannot open its window." >&2
  echo "run: start it on a virtual display instead (Debian package xvfb):  xvfb-run -a $program" >&2
  exit 1
fi
exec "$program"
