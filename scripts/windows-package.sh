#!/usr/bin/env bash
# Builds Scrivel's Windows installer, dist/scrivel-<version>.msi, with wixl
# from packaging/windows/scrivel.wxs. The version is the project's one
# version (CMake's project VERSION). Cross-builds scrivel.exe with mingw-w64
# first (in the build folder given, by default build-windows-package),
# installing the cross compiler and wixl from Debian's packages when they are
# missing (the [windows] section of scripts/packages.txt).
#
#   scripts/windows-package.sh [build-dir]
#
# A build folder that is configured already (scripts/windows-test.sh's) is
# only brought up to date: its settings stay as they are. The build's output
# goes to stderr; stdout gets the installer's path alone.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$repo/build-windows-package"}

exec 3>&1 1>&2
if [ -f "$build_dir/CMakeCache.txt" ]; then
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
  SCRIVEL_PACKAGES="windows" SCRIVEL_BUILD_TYPE="${build_type:-Release}" SCRIVEL_TARGET=scrivel \
    "$repo/scripts/setup.sh" "$build_dir"
else
  SCRIVEL_PACKAGES="windows" SCRIVEL_BUILD_TYPE=Release SCRIVEL_TARGET=scrivel \
    "$repo/scripts/setup.sh" "$build_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DSCRIVEL_WERROR=ON -DSCRIVEL_TESTS=OFF -DSCRIVEL_BENCHMARKS=OFF
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
if [ -z "$version" ]; then
  echo "windows-package: no project version in $build_dir/CMakeCache.txt" >&2
  exit 1
fi

mkdir -p "$repo/dist"
msi="$repo/dist/scrivel-$version.msi"
# wixl finds source files only by paths relative to where it runs.
cd "$repo"
wixl --arch x64 \
  -D Version="$version" \
  -D ExePath="$(realpath --relative-to=. "$build_dir/app/scrivel.exe")" \
  -D IconPath=res/icons/scrivel.ico \
  -o "$msi" packaging/windows/scrivel.wxs
echo "$msi" >&3
