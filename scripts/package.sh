#!/usr/bin/env bash
# Makes the Debian packages of this release's build (the package preset: Release, prefix /usr)
# and checks them with lintian, which must report no error.
#   scripts/package.sh [--no-lint] [BUILD_DIR]   default build/package; the packages land in
#                                               BUILD_DIR/debs. --no-lint: leave lintian to the
#                                               caller (CI lints the chroot's packages outside it)
# Needs dpkg-dev (dpkg-shlibdeps finds the packages' dependencies) and lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
lint=1
if [ "${1:-}" = "--no-lint" ]; then
  lint=0
  shift
fi
build="${1:-build/package}"

cmake --preset package -B "$build" >/dev/null
cmake --build "$build" -j "$jobs"
rm -rf "$build/debs"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/debs/*.deb
for deb in "$build"/debs/*.deb; do
  echo "--- package: $(dpkg-deb -f "$deb" Package) depends on: $(dpkg-deb -f "$deb" Depends)"
done
if [ "$lint" -eq 0 ]; then
  exit 0
elif command -v lintian >/dev/null; then
  # Errors fail; warnings are shown.
  lintian --fail-on error --tag-display-limit 0 "$build"/debs/*.deb
  echo "package: lintian reports no error"
else
  echo "package: lintian is not installed, the packages are not checked" >&2
  exit 1
fi
