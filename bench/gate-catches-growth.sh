#!/usr/bin/env bash
# The gate must fail when a window costs more: every window here gets one more object holding a
# 1 KiB block (PATCHEDITOR_BENCH_EXTRA_BYTES), about 8 % of its heap. Passes when the gate fails
# on the heap figures and names them.
#   bench/gate-catches-growth.sh BUILD_DIR
set -uo pipefail
cd "$(dirname "$0")/.."
output=$(PATCHEDITOR_BENCH_EXTRA_BYTES=1024 scripts/perf-gate.sh --no-build --build-dir "$1")
status=$?
echo "$output"
if [ "$status" -ne 1 ]; then
  echo "gate-catches-growth: the gate exited $status with a heavier window, not 1"
  exit 1
fi
grep -q '^heap/window-before-content .* OVER$' <<<"$output" ||
  { echo "gate-catches-growth: the heap before content is not marked OVER"; exit 1; }
echo "gate-catches-growth: the gate failed on the heavier window, as it must"
