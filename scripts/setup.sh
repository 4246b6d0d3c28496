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
#
# Compiles go through ccache when it is installed (the build section lists
# it): the test scripts build the same sources in several folders (the plain
# build, the installed package's and the Windows tests' drivers), and a
# second build of an unchanged tree is then only a look-up. CCACHE_BASEDIR
# makes the cache's keys relative to the tree, so another clone of the
# project finds them too.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$repo/build"}
shift || true
"$repo/scripts/install-packages.sh"

launchers=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$repo}"
  # Without this the build folder, which is in the debug information, would
  # be part of every key, and no folder would find another's objects.
  export CCACHE_NOHASHDIR=1
  launchers=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE="${SCRIVEL_BUILD_TYPE:-RelWithDebInfo}" \
  "${launchers[@]}" "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" ${SCRIVEL_TARGET:+--target "$SCRIVEL_TARGET"}
