#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it the way Debian
# checks its own and a person uses it:
#   - lintian finds no error and no warning (overrides carry their reason in
#     debian/scrivel.lintian-overrides);
#   - the desktop entry and the AppStream metainfo it installs pass
#     desktop-file-validate and appstreamcli validate;
#   - apt installs it with its dependencies, and its /usr/bin/scrivel, started
#     on a virtual X display, draws a line and saves it through the file
#     chooser with the right bytes (the end-to-end tests labelled `package`);
#   - apt-get purge leaves none of its files behind.
# Needs root or sudo: it installs and purges the package (and installs the
# build and test packages that are missing). A scrivel package installed
# before is replaced by this one and purged at the end.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

"$repo/scripts/package.sh"
version=$(sed -n 's/^project(Scrivel VERSION \([0-9.]*\) .*/\1/p' "$repo/CMakeLists.txt")
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="$repo/dist/scrivel_${version}-1_$arch.deb"

echo "== lintian"
# The .changes: both packages and the build's record.
lintian --fail-on error,warning --display-level ">=pedantic" "$repo/dist/scrivel_${version}-1_$arch.changes"

echo "== install"
DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends --reinstall "$deb"
installed_files=$(mktemp "${TMPDIR:-/tmp}/scrivel-package-files-XXXXXX")
# A check that fails below still takes the package off the machine.
purged=no
trap 'rm -f "$installed_files"; [ "$purged" = yes ] || DEBIAN_FRONTEND=noninteractive as_root apt-get purge -y -q scrivel >/dev/null' EXIT
dpkg -L scrivel > "$installed_files"
if ! grep -qx /usr/bin/scrivel "$installed_files"; then
  echo "package-test: the installed package has no /usr/bin/scrivel" >&2
  exit 1
fi

echo "== validators"
desktop-file-validate /usr/share/applications/io.github.scrivel.Scrivel.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.github.scrivel.Scrivel.metainfo.xml

echo "== the installed program, drawing and saving"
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
