#!/usr/bin/env bash
# Builds the libFuzzer target (the fuzz preset: clang++-14, address and undefined-behaviour
# sanitizers) and runs it for a bounded time on the committed seed corpus (fuzz/corpus, read
# only). New inputs go to <build>/corpus, crashing inputs to <build>/artifacts.
#   scripts/fuzz.sh [seconds]      default 60
# FUZZ_BUILD_DIR chooses the build directory (default build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build/fuzz}

echo "=== fuzz: configure and build ($build)"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target patcheditor_fuzzer -j "$jobs"

mkdir -p "$build/corpus" "$build/artifacts"
log="$build/fuzz.log"
echo "=== fuzz: ${seconds} s on the seed corpus (log: $log)"
status=0
# A smaller quarantine keeps an hour's run well inside libFuzzer's memory limit.
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=quarantine_size_mb=64 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/bin/patcheditor_fuzzer" -max_total_time="$seconds" -max_len=512 -timeout=20 \
  -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$build/corpus" fuzz/corpus >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  echo "=== fuzz: FAILED (status $status); the input is in $build/artifacts/"
  exit "$status"
fi
grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|Done |stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb))' "$log"
