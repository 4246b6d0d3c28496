#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it the way Debian
# checks its own and a person uses it:
#   - it is built from a copy of the sources without git (the files
#     scripts/source-files.sh lists, as an unpacked source tarball has them),
#     so that building needs no git, and that copy's upstream tarball is the
#     one this tree makes, byte for byte;
#   - lintian finds no error and no warning in the source package and the
#     binary packages (overrides carry their reason in
#     debian/scrivel.lintian-overrides);
#   - the desktop entry and the AppStream metainfo it installs pass
#     desktop-file-validate and appstreamcli validate, and the metainfo names
#     the developer and the homepage; the manual page formats without a
#     warning (man --warnings);
#   - apt installs it with its dependencies; its /usr/bin/scrivel names its
#     version (scrivel --version) and, started on a virtual X display, draws
#     a line and saves it through the file chooser with the right bytes (the
#     end-to-end tests labelled `package`);
#   - apt-get purge leaves none of its files behind.
# Needs root or sudo: it installs and purges the package (and installs the
# build and test packages that are missing). A scrivel package installed
# before is replaced by this one and purged at the end.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

echo "== build, from a copy without git"
copy_parent=$(mktemp -d "${TMPDIR:-/tmp}/scrivel-package-XXXXXX")
copy="$copy_parent/scrivel"
trap 'rm -rf "$copy_parent"' EXIT
mkdir "$copy"
"$repo/scripts/source-files.sh" | (cd "$repo" && tar --null -T - -cf -) | tar -xf - -C "$copy"
if [ -e "$copy/.git" ]; then
  echo "package-test: the copy to build from has a .git" >&2
  exit 1
fi
"$copy/scripts/package.sh"
mkdir -p "$repo/dist"
cp "$copy"/dist/* "$repo/dist/"

version=$(sed -n 's/^project(Scrivel VERSION \([0-9.]*\) .*/\1/p' "$repo/CMakeLists.txt")
release_date=$(sed -n 's/^set(SCRIVEL_RELEASE_DATE \([0-9-]*\))$/\1/p' "$repo/CMakeLists.txt")
# The copy without git gives the upstream tarball this tree gives (with git,
# where it is a git working tree), byte for byte.
"$repo/scripts/orig-tarball.sh" "$version" "$release_date" "$copy_parent/here.orig.tar.xz"
if ! cmp "$copy_parent/here.orig.tar.xz" "$repo/dist/scrivel_$version.orig.tar.xz"; then
  echo "package-test: the copy without git made another upstream tarball than this tree makes" >&2
  exit 1
fi
rm -rf "$copy_parent"
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="$repo/dist/scrivel_${version}-1_$arch.deb"

echo "== lintian"
# The .changes: the source package, both binary packages and the build's
# record.
changes="$repo/dist/scrivel_${version}-1_$arch.changes"
grep -q "scrivel_${version}-1.dsc" "$changes" || { echo "package-test: $changes holds no source package" >&2; exit 1; }
lintian --fail-on error,warning --display-level ">=pedantic" "$changes"

echo "== install"
DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends --reinstall "$deb"
installed_files=$(mktemp "${TMPDIR:-/tmp}/scrivel-package-files-XXXXXX")
# A check that fails below still takes the package off the machine.
purged=no
trap 'rm -rf "$copy_parent" "$installed_files"; [ "$purged" = yes ] || DEBIAN_FRONTEND=noninteractive as_root apt-get purge -y -q scrivel >/dev/null' EXIT
dpkg -L scrivel > "$installed_files"
if ! grep -qx /usr/bin/scrivel "$installed_files"; then
  echo "package-test: the installed package has no /usr/bin/scrivel" >&2
  exit 1
fi

echo "== validators"
desktop-file-validate /usr/share/applications/io.github.scrivel.Scrivel.desktop
metainfo=/usr/share/metainfo/io.github.scrivel.Scrivel.metainfo.xml
appstreamcli validate --no-net "$metainfo"
python3 - "$metainfo" <<'CHECK'
import sys
import xml.etree.ElementTree as tree
component = tree.parse(sys.argv[1]).getroot()
missing = [what for what, path in (("the developer's name", "developer/name"),
                                   ("the homepage", "url[@type='homepage']"))
           if not (component.findtext(path) or "").strip()]
if missing:
    sys.exit("package-test: the metainfo does not name " + " or ".join(missing))
CHECK
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l /usr/share/man/man1/scrivel.1.gz 2>&1 >/dev/null)
if [ -n "$man_warnings" ]; then
  echo "package-test: the manual page formats with warnings:" >&2
  echo "$man_warnings" >&2
  exit 1
fi

echo "== the installed program, answering --version, drawing and saving"
said=$(/usr/bin/scrivel --version | head -n 1)
if [ "$said" != "scrivel (Scrivel) $version" ]; then
  echo "package-test: scrivel --version says \"$said\", not version $version" >&2
  exit 1
fi
# The end-to-end driver, built here; the program it runs is the installed one.
SCRIVEL_PACKAGES="build run test" SCRIVEL_TARGET=e2e_package_tests "$repo/scripts/setup.sh" \
  "$repo/build-package-test" -DSCRIVEL_WERROR=ON -DSCRIVEL_TESTS=ON -DSCRIVEL_BENCHMARKS=OFF \
  -DSCRIVEL_INSTALLED_PROGRAM=/usr/bin/scrivel
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
  ctest --test-dir "$repo/build-package-test" --output-on-failure --timeout 300 -L package

echo "== purge"
DEBIAN_FRONTEND=noninteractive as_root apt-get purge -y -q scrivel
purged=yes
left=0
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  # The root and the folders other packages share (/usr/bin, the icon
  # theme's) stay.
  [ "$path" = "/." ] && continue
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
  echo "package-test: $path is still there after apt-get purge scrivel" >&2
  left=1
done < "$installed_files"
[ "$left" -eq 0 ]
echo "package-test: $deb passed: lintian, validators, install, draw and save, purge"
