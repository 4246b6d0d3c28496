#!/usr/bin/env bash
# Cross-builds Scrivel for 64-bit Windows with mingw-w64 (a single
# self-contained scrivel.exe, and the Windows tests) and runs the tests under Wine on a virtual X
# display of their own. Then builds the end-to-end driver on Linux, which
# runs scrivel.exe under Wine with real pointer and key events and compares
# its files with the Linux program's. Installs the cross compiler, GoogleTest's
# sources, Wine and the virtual display from Debian's packages first when they
# are missing.
#
#   scripts/windows-test.sh [build-dir] [driver-build-dir]
#     (default: build-windows and build-windows-driver)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$repo/build-windows"}
driver_dir=${2:-"$repo/build-windows-driver"}

# Wine gets a prefix of its own, made fresh for this run and removed
# afterwards, so nothing of the user's ~/.wine is used or changed. It opens
# no windows and asks to install nothing (.NET and the HTML engine are not
# needed), and keeps its debugging chatter to itself.
#
# The tests also get a home, cache and temporary folders of their own, as
# scripts/test.sh gives its tests, and the prefix goes inside; all is removed
# afterwards. Wine makes the wineserver's socket folder (wine-XXXXXX) in
# $TMPDIR, so that goes too.
. "$repo/scripts/test-home.sh"
wine_prefix="$test_home/wine-prefix"
mkdir "$wine_prefix"
trap 'WINEPREFIX="$wine_prefix" wineserver --kill 2>/dev/null || true; rm -rf "$test_home"' EXIT
export WINEPREFIX="$wine_prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine turns Windows file names into Unix ones in the locale's character
# set: without a UTF-8 locale (a bare container sets none) a name outside
# ASCII cannot be saved. C.UTF-8 is always there.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# The build needs no display; the tests get one of their own below.
unset DISPLAY

# The installer first, built exactly as the README's command builds it
# (scripts/windows-package.sh: a Release cross build of scrivel.exe with
# warnings as errors), in this run's build folder; then the Windows tests are
# added to that build. They change nothing in scrivel.exe, and that is
# checked, so every test below runs the program the installer holds.
installer=$("$repo/scripts/windows-package.sh" "$build_dir")
program="$build_dir/app/scrivel.exe"
packaged=$(sha256sum <"$program")
SCRIVEL_PACKAGES="windows" SCRIVEL_BUILD_TYPE=Release "$repo/scripts/setup.sh" "$build_dir" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
  -DSCRIVEL_GTEST_SOURCE=/usr/src/googletest \
  -DSCRIVEL_TESTS=ON
if [ "$(sha256sum <"$program")" != "$packaged" ]; then
  echo "windows-test: building the tests rebuilt $program, so it is no longer the one in $installer" >&2
  exit 1
fi

# The end-to-end driver and the Linux program it compares with, built on
# Linux: only what those tests need.
SCRIVEL_PACKAGES="build run test windows" SCRIVEL_TARGET=e2e_wine_tests "$repo/scripts/setup.sh" "$driver_dir" \
  -DSCRIVEL_WERROR=ON -DSCRIVEL_TESTS=ON -DSCRIVEL_BENCHMARKS=OFF \
  -DSCRIVEL_WINDOWS_PROGRAM="$program" \
  -DSCRIVEL_WINDOWS_INSTALLER="$installer"
# The installer's tests: installed, used and removed under Wine.
cmake --build "$driver_dir" -j"$(nproc)" --target e2e_wine_installer_tests

# Wine's windows (the picture tests' GL windows among them) need an X display:
# an Xvfb for this run alone. --timeout: a test that waits forever fails
# after five minutes instead of holding up the run.
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" sh -c '
  ctest --test-dir "$1" --output-on-failure --timeout 300 &&
  ctest --test-dir "$2" --output-on-failure --timeout 300 -L windows' sh "$build_dir" "$driver_dir"
