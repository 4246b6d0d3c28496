#!/usr/bin/env bash
# Builds Scrivel's Debian package, dist/scrivel_<version>-1_amd64.deb (with its
# debug symbols, scrivel-dbgsym_<version>-1_amd64.deb), and its source package
# (scrivel_<version>-1.dsc, the upstream tarball scrivel_<version>.orig.tar.xz
# and the packaging, scrivel_<version>-1.debian.tar.xz), with the build's
# .buildinfo and .changes. Installs the packages the build needs first when
# they are missing (root or sudo).
#
# The sources are the files scripts/source-files.sh lists: those git tracks,
# or, in a copy without git, the tree without its build folders. The upstream
# tarball (scripts/orig-tarball.sh) holds them without debian/, and the build
# runs on it unpacked in build-package/, with debian/ beside it, so the
# working tree stays as it is. The version and its release date come from CMakeLists.txt, the one place
# they are kept: the package's changelog entry is written from them.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
SCRIVEL_PACKAGES="build package" "$repo/scripts/install-packages.sh"

version=$(sed -n 's/^project(Scrivel VERSION \([0-9.]*\) .*/\1/p' "$repo/CMakeLists.txt")
release_date=$(sed -n 's/^set(SCRIVEL_RELEASE_DATE \([0-9-]*\))$/\1/p' "$repo/CMakeLists.txt")
if [ -z "$version" ] || [ -z "$release_date" ]; then
  echo "package: cannot read the version or SCRIVEL_RELEASE_DATE from $repo/CMakeLists.txt" >&2
  exit 1
fi
debian_version="$version-1"

work="$repo/build-package"
tree="$work/scrivel-$version"
orig="$work/scrivel_$version.orig.tar.xz"
rm -rf "$work"
mkdir -p "$work"
"$repo/scripts/orig-tarball.sh" "$version" "$release_date" "$orig"
tar -xf "$orig" -C "$work"
"$repo/scripts/source-files.sh" | grep -z '^debian/' | (cd "$repo" && tar --null -T - -cf -) | tar -xf - -C "$tree"

maintainer=$(sed -n 's/^Maintainer: //p' "$tree/debian/control")
cat > "$tree/debian/changelog" <<CHANGELOG
scrivel ($debian_version) unstable; urgency=medium

  * Scrivel $version, released on $release_date.

 -- $maintainer  $(LC_ALL=C date -u -R -d "$release_date 12:00")
CHANGELOG

# The source package and the binary packages, in one .changes.
(cd "$tree" && dpkg-buildpackage -us -uc -j"$(nproc)")

mkdir -p "$repo/dist"
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
# The packages, the source package, and the build's record of them (what
# lintian checks as a whole).
for file in "scrivel_${debian_version}_$arch.deb" "scrivel-dbgsym_${debian_version}_$arch.deb" \
            "scrivel_${debian_version}.dsc" "scrivel_$version.orig.tar.xz" \
            "scrivel_${debian_version}.debian.tar.xz" \
            "scrivel_${debian_version}_$arch.buildinfo" "scrivel_${debian_version}_$arch.changes"; do
  cp "$work/$file" "$repo/dist/"
done
echo "package: $repo/dist/scrivel_${debian_version}_$arch.deb"
