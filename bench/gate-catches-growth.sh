#!/usr/bin/env bash
# The instruction-count gate must guard what it gates. Against a baseline taken of this very build
# (so that it holds on any toolchain):
#   - unchanged, it passes and prints every gated figure, marked within the tolerance;
#   - with every window one object and a 208-byte block heavier (PATCHEDITOR_BENCH_EXTRA_BYTES:
#     about 3 % of a window's heap; 10 % with 1 KiB), it fails and marks the heap figures OVER;
#   - with every page of ours holding a second table (PATCHEDITOR_BENCH_HEAVIER_PAGES), it fails,
#     marking both frame spans OVER and over their targets against the QTabWidget;
#   - with a gated figure missing from the baseline, or a figure in the baseline that the gate no
#     longer measures, it fails.
#   bench/gate-catches-growth.sh BUILD_DIR
set -uo pipefail
cd "$(dirname "$0")/.."
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The figures the gate must compare; a name dropped from its list fails here.
gated=(instructions/construct/module instructions/open/module instructions/request/module
  instructions/paint/first/module instructions/paint/switch/module
  heap/window-before-content heap/window-after-one-page)

failed=0
fail() {
  echo "gate-catches-growth: FAILED: $*"
  failed=1
}
# gate EXPECTED_STATUS BASELINE [--figures FILE | ENV...]: runs the gate, keeps its output in
# $output.
gate() {
  local expected="$1" baseline="$2" status given=()
  shift 2
  if [ "${1:-}" = --figures ]; then
    given=(--figures "$2")
    shift 2
  fi
  output=$(env "$@" scripts/perf-gate.sh --no-build --build-dir "$build" --baseline "$baseline" \
    "${given[@]}")
  status=$?
  echo "$output"
  [ "$status" -eq "$expected" ] || fail "the gate exited $status, not $expected"
}

echo "--- the baseline of this build"
scripts/perf-gate.sh --no-build --build-dir "$build" --baseline "$scratch/base.txt" --update \
  --save-figures "$scratch/figures.txt" >/dev/null ||
  fail "the gate could not write a baseline of this build"

echo "--- unchanged: passes, every gated figure printed and within the tolerance"
gate 0 "$scratch/base.txt"
for name in "${gated[@]}"; do
  grep -qE "^$name +[0-9]+ +[0-9]+ +[-+][0-9.]+%  ok$" <<<"$output" || fail "$name is not printed as gated"
done

for bytes in 208 1024; do
  echo "--- every window $bytes bytes heavier: fails on the heap"
  gate 1 "$scratch/base.txt" PATCHEDITOR_BENCH_EXTRA_BYTES=$bytes
  for name in heap/window-before-content heap/window-after-one-page; do
    grep -qE "^$name .* OVER$" <<<"$output" || fail "$name is not marked OVER with $bytes bytes more"
  done
done

echo "--- every page of ours a second table heavier: fails on both frame spans"
gate 1 "$scratch/base.txt" PATCHEDITOR_BENCH_HEAVIER_PAGES=1
for span in first switch; do
  grep -qE "^instructions/paint/$span/module .* OVER$" <<<"$output" ||
    fail "the $span span is not marked OVER with heavier pages"
  grep -qE "^span $span .*MISSED$" <<<"$output" ||
    fail "the $span span is not marked over its target with heavier pages"
done

# The baseline's own figures, not measured again: what these cases test is the comparison.
echo "--- a gated figure missing from the baseline: fails"
grep -v '^heap/window-after-one-page ' "$scratch/base.txt" >"$scratch/short.txt"
gate 1 "$scratch/short.txt" --figures "$scratch/figures.txt"
grep -q '^heap/window-after-one-page .*MISSING$' <<<"$output" || fail "the missing figure is not named"

echo "--- a figure in the baseline that the gate does not measure: fails"
{ cat "$scratch/base.txt"; echo "heap/window-dropped 1000"; } >"$scratch/long.txt"
gate 1 "$scratch/long.txt" --figures "$scratch/figures.txt"
grep -q '^heap/window-dropped .*NOT MEASURED$' <<<"$output" || fail "the unmeasured figure is not named"

[ "$failed" -eq 0 ] && echo "gate-catches-growth: the gate guards every gated figure, as it must"
exit "$failed"
