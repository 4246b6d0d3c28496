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
# scrivel.exe is always built one way, the way this command builds it from a
# fresh clone: a Release cross build with warnings as errors. A build folder
# that is configured already (scripts/windows-test.sh adds its tests to the
# one it hands over) gets those settings again and keeps its others, which
# do not change scrivel.exe. The build's output goes to stderr; stdout gets
# the installer's path alone.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$repo/build-windows-package"}
toolchain="$repo/cmake/mingw-w64-x86_64.cmake"

exec 3>&1 1>&2
first_settings=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DSCRIVEL_TESTS=OFF -DSCRIVEL_BENCHMARKS=OFF)
if [ -f "$build_dir/CMakeCache.txt" ]; then
  configured=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
  if [ "$configured" != "$toolchain" ]; then
    echo "windows-package: $build_dir is not a mingw-w64 cross build (its toolchain file is '$configured')." >&2
    echo "windows-package: name an empty or new folder, or remove that one." >&2
    exit 1
  fi
  first_settings=()
fi
SCRIVEL_PACKAGES="windows" SCRIVEL_BUILD_TYPE=Release SCRIVEL_TARGET=scrivel \
  "$repo/scripts/setup.sh" "$build_dir" "${first_settings[@]}" -DSCRIVEL_WERROR=ON -DSCRIVEL_SANITIZE=OFF

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
if [ -z "$version" ]; then
  echo "windows-package: no project version in $build_dir/CMakeCache.txt" >&2
  exit 1
fi

mkdir -p "$repo/dist"
msi="$repo/dist/scrivel-$version.msi"
"$repo/scripts/windows-msi.sh" "$version" "$build_dir/app/scrivel.exe" "$msi"
echo "$msi" >&3
