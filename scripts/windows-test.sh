#!/usr/bin/env bash
# Cross-builds Scrivel's portable core (the drawing model, the DXF export and
# the scene drawing) and its tests for 64-bit Windows with mingw-w64, and runs
# the tests under Wine on a virtual X display of their own. Installs the cross
# compiler, GoogleTest's sources, Wine and the virtual display from Debian's
# packages first when they are missing.
#
#   scripts/windows-test.sh [build-dir]     (default: build-windows)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$repo/build-windows"}

# Wine gets a prefix of its own, made fresh for this run and removed
# afterwards, so nothing of the user's ~/.wine is used or changed. It opens
# no windows and asks to install nothing (.NET and the HTML engine are not
# needed), and keeps its debugging chatter to itself.
wine_prefix=$(mktemp -d "${TMPDIR:-/tmp}/scrivel-wine-XXXXXX")
trap 'WINEPREFIX="$wine_prefix" wineserver --kill 2>/dev/null || true; rm -rf "$wine_prefix"' EXIT
export WINEPREFIX="$wine_prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The build needs no display; the tests get one of their own below.
unset DISPLAY

SCRIVEL_PACKAGES="windows" "$repo/scripts/setup.sh" "$build_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
  -DSCRIVEL_GTEST_SOURCE=/usr/src/googletest \
  -DSCRIVEL_WERROR=ON -DSCRIVEL_TESTS=ON -DSCRIVEL_BENCHMARKS=OFF

# Wine's windows (the picture tests' GL windows among them) need an X display:
# an Xvfb for this run alone.
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
  ctest --test-dir "$build_dir" --output-on-failure
