#!/usr/bin/env bash
# Prints the project's source files, NUL-separated and relative to its top
# folder: the files git tracks (as they are in the working tree, changes not
# yet committed included) when this is a git working tree and git is
# installed; otherwise, in a copy without git (an unpacked source tarball, a
# copied folder), every file but the .git folder, the build folders and dist/,
# which .gitignore leaves out of git too.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)

if command -v git >/dev/null 2>&1 &&
   [ "$(git -C "$repo" rev-parse --show-toplevel 2>/dev/null)" = "$repo" ]; then
  git -C "$repo" ls-files -z
else
  (cd "$repo" && find . \( -path ./.git -o -path './build' -o -path './build-*' -o -path ./dist \) -prune \
       -o \( -type f -o -type l \) -printf '%P\0' | LC_ALL=C sort -z)
fi
