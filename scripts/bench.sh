#!/usr/bin/env bash
# Builds the bench preset (release, with the benchmarks) and runs them, each case beside its
# anchor in one run: wall times (Google Benchmark) with the ratios ours / anchor, heap figures, and, when valgrind
# is installed, instruction counts (callgrind) with their ratios. Figures only: nothing here
# passes or fails on a time.
#   scripts/bench.sh                              everything
#   scripts/bench.sh --benchmark_filter=request   wall times of some cases (Google Benchmark flags)
# BENCH_BUILD_DIR chooses the build directory (default build/bench), BENCH_REPETITIONS the wall
# time repetitions whose median is reported (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

scripts/setup.sh
build=${BENCH_BUILD_DIR:-build/bench}
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" --target patcheditor_bench -j "$jobs"
bench=$build/bin/patcheditor_bench
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source scripts/bench-env.sh

echo "=== check: the request cases free every carrier inside the measured run"
"$bench" --check

echo "=== wall time (median of ${BENCH_REPETITIONS:-5})"
"$bench" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true \
  "$@"

echo "=== heap"
GLIBC_TUNABLES=glibc.malloc.tcache_count=0 "$bench" --heap

if ! command -v valgrind >/dev/null; then
  echo "=== instructions: valgrind is not installed, skipped"
  exit 0
fi

echo "=== instructions (callgrind, per window, request or span)"
declare -A perUnit
for name in construct/module construct/tabwidget-empty construct/tabwidget-real \
  open/module open/direct request/module request/invoke-string request/invoke-functor; do
  perUnit[$name]=$(callgrind_count "$bench" "$name" 10)
  printf '  %-38s %12d\n' "$name" "${perUnit[$name]}"
done
for name in "${frameSpans[@]}"; do
  perUnit[$name]=$(callgrind_count "$bench" "$name" "$frameSpanRuns")
  printf '  %-38s %12d\n' "$name" "${perUnit[$name]}"
done

echo "=== instruction ratios, ours / anchor"
ratio() {
  awk -v ours="${perUnit[$1]}" -v anchor="${perUnit[$2]}" -v target="$3" -v a="$1" -v b="$2" '
    BEGIN {
      r = ours / anchor
      verdict = target == "-" ? "-" : (r <= target ? "<=" target : "MISS>" target)
      printf "  %-24s %-38s %7.3f %9s\n", a, b, r, verdict
    }'
}
ratio construct/module construct/tabwidget-empty 0.30
ratio construct/module construct/tabwidget-real 0.015
ratio open/module open/direct 1.2
ratio request/module request/invoke-string 1.0
ratio request/module request/invoke-functor -
ratio paint/first/module paint/first/tabwidget-filled-on-show 0.95
ratio paint/switch/module paint/switch/tabwidget-filled-on-show 1.0
