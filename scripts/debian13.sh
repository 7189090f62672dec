#!/usr/bin/env bash
# CI's Debian 13 part (Qt 6.8, GCC 14), in the chroot of scripts/debian-chroot.sh (needs root):
# the debug build without a warning and its whole test suite, the x11 tests under the chroot's
# own Xvfb, the ABI check against that toolchain's baselines, the address and undefined-behaviour
# sanitizer build and its tests, the thread-sanitizer build's threaded tests; then the Debian packages made there, checked by lintian here,
# installed into a clean chroot and used by scripts/deb-check.sh. Builds land in build/trixie/
# (the chroot's build/). Every test that runs on Debian 12 runs here and must pass.
set -euo pipefail
cd "$(dirname "$0")/.."
# The chroot needs root, as setup.sh's installs do.
[ "$(id -u)" -eq 0 ] || exec sudo --preserve-env=JOBS "$0" "$@"
source scripts/jobs.sh
export JOBS="$jobs"

echo "=== debian13: the debug and the sanitizer builds (any warning fails), their tests, the ABI check"
scripts/debian-chroot.sh trixie-build -- bash -c '
  set -euo pipefail
  cd /src
  for preset in default asan; do
    echo "=== debian13: $preset: configure and build"
    cmake --preset $preset >/tmp/configure.log 2>&1 || { cat /tmp/configure.log; exit 1; }
    cmake --build --preset $preset -j "$JOBS" >/tmp/build.log 2>&1 || { cat /tmp/build.log; exit 1; }
    if grep -i "warning" /tmp/configure.log /tmp/build.log; then
      echo "debian13: FAILED: the $preset build warned"
      exit 1
    fi
  done
  scripts/abi-check.sh build/default
  echo "=== debian13: tsan: configure and build the threaded tests"
  cmake --preset tsan >/tmp/configure.log 2>&1 || { cat /tmp/configure.log; exit 1; }
  cmake --build --preset tsan -j "$JOBS" --target $(grep -v "^#" scripts/threaded-test-programs.txt) \
    >/tmp/build.log 2>&1 || { cat /tmp/build.log; exit 1; }
  if grep -i "warning" /tmp/configure.log /tmp/build.log; then
    echo "debian13: FAILED: the tsan build warned"
    exit 1
  fi
  for preset in default asan; do
    echo "=== debian13: $preset: tests"
    scripts/ctest-all.sh --preset $preset -j "$JOBS"
  done
  echo "=== debian13: tsan: threaded tests"
  ctest --preset tsan -j "$JOBS" -L threads'

echo "=== debian13: the Debian packages, lintian, and their use on a clean system"
scripts/debian-chroot.sh trixie-build -- /src/scripts/package.sh --no-lint
lintian --fail-on error --tag-display-limit 0 build/trixie/package/debs/*.deb
scripts/debian-chroot.sh --bind "$PWD/build/trixie/package/debs:/debs" \
  --bind "$PWD/scripts:/check" trixie-clean -- /check/deb-check.sh /debs
