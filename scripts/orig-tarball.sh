#!/usr/bin/env bash
# Writes Scrivel's upstream tarball, the .orig.tar.xz of its source package:
# every file scripts/source-files.sh lists but the packaging (debian/), under
# scrivel-<version>/. The same files give the same bytes: they go in sorted,
# owned by root, dated on the release date, compressed on one thread.
#
#   scripts/orig-tarball.sh <version> <release date YYYY-MM-DD> <output file>
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 3 ]; then
  echo "usage: $0 <version> <release date YYYY-MM-DD> <output file>" >&2
  exit 2
fi
version=$1
release_date=$2
output=$3

"$repo/scripts/source-files.sh" | grep -zv '^debian/' |
  (cd "$repo" && tar --format=gnu --owner=0 --group=0 --numeric-owner --mode=go-w \
       --mtime="$release_date 12:00Z" --transform "s,^,scrivel-$version/," \
       --null --no-recursion -cf - -T -) |
  xz -6 -T1 > "$output"
