#!/usr/bin/env bash
# Installs whatever Scrivel's build needs and is not installed yet, then
# configures and builds. A second run finds everything present and only
# rebuilds what changed.
#
#   scripts/setup.sh [build-dir] [extra cmake arguments...]
#
# SCRIVEL_PACKAGES names the sections of scripts/packages.txt to install
# (default: build run test benchmark; see scripts/install-packages.sh);
# SCRIVEL_TARGET names the one target to build (default: everything).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$repo/build"}
shift || true
"$repo/scripts/install-packages.sh"

cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE="${SCRIVEL_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" ${SCRIVEL_TARGET:+--target "$SCRIVEL_TARGET"}
