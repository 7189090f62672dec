#!/usr/bin/env bash
# The reliability runs: bad input, allocation failure, requests from threads and window cycles
# (ctest label "reliability") in the debug and address-sanitizer builds, the threaded ones in the
# thread-sanitizer build, then the fuzz target on the seed corpus.
#   scripts/reliability.sh                  bounded, as CI runs them (a few minutes)
#   scripts/reliability.sh --full           full length: 20,000 requests from each of 8 threads,
#                                           10,000 window cycles, one hour of fuzzing
#   scripts/reliability.sh --fuzz-seconds N fuzz for N seconds (with or without --full)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

fuzz_seconds=60
full=0
while [ $# -gt 0 ]; do
  case "$1" in
    --full) full=1; fuzz_seconds=3600 ;;
    --fuzz-seconds) fuzz_seconds="$2"; shift ;;
    *) echo "usage: $0 [--full] [--fuzz-seconds N]" >&2; exit 2 ;;
  esac
  shift
done
[ "$full" -eq 1 ] && export PATCHEDITOR_FULL_LENGTH=1

scripts/setup.sh
for preset in default asan tsan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# Runs one preset's tests with `label`, keeping the whole output in build/<preset>/<label>.log and
# showing the figures the tests print (failures injected, requests posted, cycles, heap in use).
run_tests() {
  local preset=$1 label=$2 log="build/$1/$2.log" status=0
  echo "=== $preset: tests labelled $label (log: $log)"
  ctest --preset "$preset" -L "$label" -V >"$log" 2>&1 || status=$?
  grep -E '^[0-9]+: [^ ].*(injected|posted|cycles:|cycles run)|tests passed|\*\*\*' "$log" || true
  if [ "$status" -ne 0 ]; then
    grep -E -A40 '\*\*\*Failed|Failure' "$log" | head -n 200
    exit "$status"
  fi
}
run_tests default reliability
run_tests asan reliability
run_tests tsan threads

scripts/fuzz.sh "$fuzz_seconds"
