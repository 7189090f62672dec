#!/usr/bin/env bash
# Saves a screenshot of each of the six patch editor pages, as the demo host shows them, into
# OUT_DIR (default docs/screenshots): 1-input-patch.png ... 6-patch-list.png. Builds patchhost
# with the release preset first (in $BUILD_DIR, default build/release). Needs no display.
#   scripts/screenshots.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

build="${BUILD_DIR:-build/release}"
out="${1:-docs/screenshots}"
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target patchhost >/dev/null

# A settings file of its own, so that windows saved by earlier runs do not come back.
settings="$(mktemp --suffix=.ini)"
trap 'rm -f "$settings"' EXIT
mkdir -p "$out"
names=(input-patch output-patch input-insert-patch output-insert-patch direct-out-patch patch-list)
for kind in 1 2 3 4 5 6; do
  rm -f "$settings"
  "$build/bin/patchhost" --settings "$settings" --open "$kind" \
    --screenshot "$out/$kind-${names[kind - 1]}.png"
done
