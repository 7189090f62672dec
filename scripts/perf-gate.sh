#!/usr/bin/env bash
# The instruction-count gate: counts, under callgrind, the instructions of a window's construction,
# of opening a window to its first page, of one page request, and of the spans until the screen
# holds a page's final frame (the window's first show, a switch key to a page not visited yet);
# measures the heap of one window; and compares each figure with bench/perf-baseline.txt. It fails
# when a figure grows by more than the tolerance (2 %), and when a span costs more than its target
# share of the same span of a QTabWidget whose pages are filled on their first show (first show
# 0.95, switch 1.0); a figure that falls by more than the tolerance says that the baseline may be
# rewritten.
#   scripts/perf-gate.sh              build the benchmarks, measure, compare
#   scripts/perf-gate.sh --update     measure and rewrite the baseline (say why in the commit)
#   --build-dir DIR                   the build to use (default build/default, the debug build CI
#                                     makes anyway; the baseline holds that build's figures)
#   --no-build                        use the build as it is
#   --baseline FILE                   compare with (or with --update write) FILE instead
#   --save-figures FILE               also write the figures measured to FILE
#   --figures FILE                    compare the figures in FILE (from --save-figures) instead of
#                                     measuring again
# Every figure of the baseline must be one the gate measures: a figure that drops out of the
# gated list fails the gate, as one missing from the baseline does.
# Wall times are not measured here: they are figures (scripts/bench.sh), never a pass or fail.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

baseline=bench/perf-baseline.txt
tolerance=2
runs=10
build=build/default
update=0
buildFirst=1
saveFigures=""
givenFigures=""
while [ $# -gt 0 ]; do
  case $1 in
    --update) update=1 ;;
    --no-build) buildFirst=0 ;;
    --build-dir) build=$2; shift ;;
    --baseline) baseline=$2; shift ;;
    --save-figures) saveFigures=$2; shift ;;
    --figures) givenFigures=$2; buildFirst=0; shift ;;
    *) echo "perf-gate: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

if ! command -v valgrind >/dev/null; then
  echo "perf-gate: valgrind is not installed" >&2
  exit 2
fi
if [ "$buildFirst" = 1 ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake --preset default -B "$build" >/dev/null
  cmake --build "$build" --target patcheditor_bench patcheditor -j "$jobs" >/dev/null
fi
bench=$build/bin/patcheditor_bench

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source scripts/bench-env.sh

declare -A figure
counted=(construct/module construct/tabwidget-empty open/module request/module "${frameSpans[@]}")
# Each count in a callgrind process of its own, as many at once as there are jobs: a count does not
# depend on what else runs.
measure() {
  local name count
  for name in "${counted[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    count=$runs
    [[ " ${frameSpans[*]} " == *" $name "* ]] && count=$frameSpanRuns
    callgrind_count "$bench" "$name" "$count" >"$scratch/count-${name//\//_}" &
  done
  wait
  for name in "${counted[@]}"; do
    echo "instructions/$name $(cat "$scratch/count-${name//\//_}")"
  done
  GLIBC_TUNABLES=glibc.malloc.tcache_count=0 "$bench" --heap=window | grep '^heap/'
}
if [ -n "$givenFigures" ]; then
  cp "$givenFigures" "$scratch/figures"
else
  measure >"$scratch/figures"
fi
[ -z "$saveFigures" ] || cp "$scratch/figures" "$saveFigures"
while read -r name value; do
  [ -z "$value" ] || figure[$name]=$value
done <"$scratch/figures"

# Gated: the module's figures. The QTabWidget anchors are Qt's own, printed for the ratios.
gated=(instructions/construct/module instructions/open/module instructions/request/module
  instructions/paint/first/module instructions/paint/switch/module
  heap/window-before-content heap/window-after-one-page)
anchors=(instructions/construct/tabwidget-empty heap/tabwidget-empty
  instructions/paint/first/tabwidget-filled-on-show instructions/paint/switch/tabwidget-filled-on-show)

if [ "$update" = 1 ]; then
  {
    echo "# The instruction-count gate's baseline (scripts/perf-gate.sh; rewritten by --update)."
    echo "# Build: $build ($(awk -F= '/^CMAKE_BUILD_TYPE:/ { print $2 }' "$build/CMakeCache.txt")),"
    echo "# Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?'), $(c++ --version | head -1)."
    echo "# Instructions per window, request or span (callgrind), heap in bytes per window."
    for name in "${gated[@]}" "${anchors[@]}"; do
      echo "$name ${figure[$name]}"
    done
  } >"$baseline"
  echo "perf-gate: $baseline rewritten"
fi

declare -A base
while read -r name value; do
  base[$name]=$value
done < <(grep -v '^#' "$baseline")

status=0
printf '%-52s %12s %12s %9s\n' figure measured baseline change
for name in "${gated[@]}" "${anchors[@]}"; do
  value=${figure[$name]:-}
  old=${base[$name]:-}
  if [ -z "$value" ] || [ -z "$old" ]; then
    printf '%-52s %12s %12s %9s  MISSING\n' "$name" "${value:--}" "${old:--}" -
    status=1
    continue
  fi
  verdict=$(awk -v v="$value" -v b="$old" -v t="$tolerance" -v gated="$([[ " ${gated[*]} " == *" $name "* ]] && echo 1)" '
    BEGIN {
      c = 100 * (v - b) / b
      mark = gated == "" ? "(anchor)" : (c > t ? "OVER" : (c < -t ? "below: --update may record it" : "ok"))
      printf "%+8.2f%%  %s", c, mark
    }')
  printf '%-52s %12d %12d %s\n' "$name" "$value" "$old" "$verdict"
  [[ $verdict == *OVER ]] && status=1
done
for name in "${!base[@]}"; do
  if [[ " ${gated[*]} ${anchors[*]} " != *" $name "* ]]; then
    printf '%-52s %12s %12s %9s  NOT MEASURED\n' "$name" - "${base[$name]}" -
    status=1
  fi
done
awk -v c="${figure[instructions/construct/module]}" -v a="${figure[instructions/construct/tabwidget-empty]}" \
  -v h="${figure[heap/window-before-content]}" -v ha="${figure[heap/tabwidget-empty]}" 'BEGIN {
    printf "ratios: construction %.3f of an empty-page QTabWidget, heap %.3f\n", c / a, h / ha }'
# span ours-to-anchor target: a span over its target fails the gate, whatever the baseline says.
spanTarget() {
  awk -v ours="${figure[instructions/paint/$1/module]}" -v target="$2" -v name="$1" \
    -v anchor="${figure[instructions/paint/$1/tabwidget-filled-on-show]}" 'BEGIN {
      r = ours / anchor
      printf "span %-6s %.3f of a QTabWidget filled on first show, target %s  %s\n", name, r,
        target, r <= target ? "ok" : "MISSED"
      exit r <= target ? 0 : 1 }'
}
spanTarget first 0.95 || { status=1; missed=1; }
spanTarget switch 1.0 || { status=1; missed=1; }
if [ "$status" = 0 ]; then
  echo "perf-gate: every figure within $tolerance % of the baseline, every span within its target"
elif [ "${missed:-0}" = 1 ]; then
  echo "perf-gate: FAILED: a span costs more than its target share of the QTabWidget's"
else
  echo "perf-gate: FAILED: a figure grew by more than $tolerance % (or is missing, or is in the" \
    "baseline and no longer measured)"
fi
exit "$status"
