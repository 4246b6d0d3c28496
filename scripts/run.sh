#!/usr/bin/env bash
# Installs what is missing, builds Scrivel and starts it.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/setup.sh" "$repo/build"

program="$repo/build/app/scrivel"
if [ -z "${DISPLAY:-}" ]; then
  echo "run: no X display (DISPLAY is not set), so Scrivel cannot open its window." >&2
  echo "run: start it on a virtual display instead:  xvfb-run -a $program" >&2
  exit 1
fi
exec "$program"
