#!/usr/bin/env bash
# The main job: installs what the demo needs on a fresh Debian 12 machine (scripts/setup.sh
# --demo), builds the release preset and runs the demo host patchhost, which loads the patch
# editor module.
#   scripts/run.sh              with a display ($DISPLAY or $WAYLAND_DISPLAY): patchhost's main
#                               window; without one: the module's editor catalogue and a
#                               screenshot of each of the six pages in <build>/screenshots
#   scripts/run.sh ARGS...      patchhost ARGS..., with or without a display (patchhost --help)
# BUILD_DIR chooses another build folder (default build/release); JOBS the build's parallelism.
# The exit status is patchhost's: 1 for a wrong argument.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

scripts/setup.sh --demo
build="${BUILD_DIR:-build/release}"
echo "=== release: configure and build patchhost"
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target patchhost

if [ $# -gt 0 ]; then
  exec "$build/bin/patchhost" "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "=== patchhost: choose an editor under Windows > Patch Editor (Ctrl+5: Input Patch)"
  exec "$build/bin/patchhost"
fi

echo "=== no display: the catalogue, and a screenshot of each page"
"$build/bin/patchhost" --list
BUILD_DIR="$build" scripts/screenshots.sh "$build/screenshots"
echo "Screenshots of the six pages are in $build/screenshots/"
