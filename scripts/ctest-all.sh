#!/usr/bin/env bash
# Runs ctest with the given arguments, as CI runs it, and fails when a test that needs a display
# (x11.*, wayland.*) did not run: such a test skips itself where its server, compositor or tools
# cannot be had, which on a developer's machine says why, and in CI would hide that it never ran.
#   scripts/ctest-all.sh --preset default -j 4
set -euo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest "$@" 2>&1 | tee "$log"
if grep -E '^[[:space:]]+[0-9]+ - (x11|wayland)\.[^ ]+ .*\(Skipped\)' "$log"; then
  echo "ctest-all: FAILED: the display tests above were skipped"
  exit 1
fi
