#!/usr/bin/env bash
# Makes one Windows installer with wixl from packaging/windows/scrivel.wxs:
# the given scrivel.exe under the given version. scripts/windows-package.sh
# makes the release's with it, and the installer tests the other versions
# they upgrade through.
#
#   scripts/windows-msi.sh <version> <scrivel.exe> <output.msi>
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 <version> <scrivel.exe> <output.msi>" >&2
  exit 2
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
version=$1
program=$(realpath "$2")
output=$(realpath "$3")

# wixl finds source files only by paths relative to where it runs.
cd "$repo"
wixl --arch x64 \
  -D Version="$version" \
  -D ExePath="$(realpath --relative-to=. "$program")" \
  -D IconPath=res/icons/scrivel.ico \
  -o "$output" packaging/windows/scrivel.wxs
