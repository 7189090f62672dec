#!/usr/bin/env bash
# The main job: sets up a fresh Debian 12 machine, builds the release preset and runs the demo
# host patchhost, which loads the patch editor module. With a display ($DISPLAY or
# $WAYLAND_DISPLAY) it opens patchhost's main window (arguments go to patchhost); without one it
# prints the module's editor catalogue and saves a screenshot of each of the six pages into
# build/release/screenshots. $BUILD_DIR chooses another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build="${BUILD_DIR:-build/release}"
echo "=== release: configure and build patchhost"
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target patchhost

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "=== patchhost: choose an editor under Windows > Patch Editor (Ctrl+5: Input Patch)"
  exec "$build/bin/patchhost" "$@"
fi

echo "=== no display: the catalogue, and a screenshot of each page"
"$build/bin/patchhost" --list
BUILD_DIR="$build" scripts/screenshots.sh "$build/screenshots"
echo "Screenshots of the six pages are in $build/screenshots/"
