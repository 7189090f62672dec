#!/usr/bin/env bash
# Checks that the host libraries keep the ABI that hosts and modules link against: compares what
# libappserver.so and libhostwidgets.so of a debug build (default build/default, already built)
# export, with the types the SDK's headers declare, against the baselines in hostlibs/abi/.
# The types' layout comes from the compiler and Qt's headers: each baseline is kept for the
# toolchain it was taken with, in hostlibs/abi/qtMAJOR.MINOR-gccMAJOR/ (qt6.4-gcc12: Debian 12,
# qt6.8-gcc14: Debian 13). The build is compared with its own toolchain's, and the check names
# the others, which it skips; it fails when its toolchain has none.
#   scripts/abi-check.sh [BUILD_DIR]            compare; fails on a change that breaks a user
#   scripts/abi-check.sh --update [BUILD_DIR]   write the build's ABI as its toolchain's baselines
# PATCHEDITOR_ABI_BASELINES names another folder of baselines (the check's own test).
# Only what the headers in sdk/include/patcheditor define counts; the libraries' own classes do
# not. A debug build is needed: the types come from its debug information.
#
# Outcomes, from abidiff's exit status (bit 1 error, 2 usage, 4 ABI change, 8 incompatible):
#   - no change: passes;
#   - only functions or variables added: passes, and says so; refresh the baseline (--update) so
#     that a later removal of the new ones fails too;
#   - a symbol removed or a virtual function moved in its table (bit 8): fails;
#   - any other change (a class's size or members, a parameter's or a result's type, a virtual
#     function added): fails as well, since abidiff leaves these to a reader and most of them
#     break code built against the old headers. When the change is meant, update the baseline.
set -euo pipefail
cd "$(dirname "$0")/.."

update=0
if [ "${1:-}" = "--update" ]; then
  update=1
  shift
fi
[ $# -le 1 ] || {
  echo "usage: $0 [--update] [BUILD_DIR]" >&2
  exit 2
}
root="$(pwd -P)"
build="$(cd "${1:-build/default}" && pwd -P)"
libraries=(appserver hostwidgets)
# The toolchain of the build: its compiler's and its Qt's versions.
compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")"
qt_dir="$(sed -n 's/^Qt6Core_DIR:PATH=//p' "$build/CMakeCache.txt")"
qt_version="$(sed -n 's/^set(PACKAGE_VERSION "\([0-9]*\.[0-9]*\).*/\1/p' "$qt_dir/Qt6CoreConfigVersionImpl.cmake" 2>/dev/null)"
[ -n "$compiler" ] && [ -n "$qt_version" ] || {
  echo "abi-check: $build/CMakeCache.txt names no compiler or no Qt: configure the build first" >&2
  exit 1
}
toolchain="qt$qt_version-gcc$("$compiler" -dumpversion | cut -d. -f1)"
all_baselines="${PATCHEDITOR_ABI_BASELINES:-$root/hostlibs/abi}"
baselines="$all_baselines/$toolchain"
for other in "$all_baselines"/*/; do
  other="$(basename "$other")"
  [ "$other" = "$toolchain" ] || echo "abi-check: skipped: the baselines of $other (this build: $toolchain)"
done

for tool in abidw abidiff; do
  command -v "$tool" >/dev/null || {
    echo "abi-check: $tool not found (Debian package abigail-tools; scripts/setup.sh installs it)" >&2
    exit 1
  }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The library's ABI as XML, the same for every checkout and build folder: no locations, types
# named by hash, and the compilation units' paths relative to the source or build tree.
write_abi() {
  local library="$1" out="$2"
  local file="$build/lib/lib$library.so"
  [ -f "$file" ] || {
    echo "abi-check: $file is missing: build the libraries first" >&2
    exit 1
  }
  abidw --headers-dir "$root/sdk/include/patcheditor" --drop-private-types --exported-interfaces-only \
    --no-corpus-path --no-show-locs --no-comp-dir-path --type-id-style hash \
    --out-file "$work/raw.abi" "$file"
  sed -e "s|path='$build/|path='build/|" -e "s|path='$root/|path='|" "$work/raw.abi" >"$out"
}

if [ "$update" -eq 1 ]; then
  mkdir -p "$baselines"
  for library in "${libraries[@]}"; do
    write_abi "$library" "$baselines/lib$library.abi"
    echo "abi-check: wrote $baselines/lib$library.abi"
  done
  exit 0
fi

failed=0
for library in "${libraries[@]}"; do
  baseline="$baselines/lib$library.abi"
  [ -f "$baseline" ] || {
    echo "abi-check: FAILED: no baseline $baseline for $toolchain (scripts/abi-check.sh --update" \
      "on this toolchain writes it)" >&2
    exit 1
  }
  write_abi "$library" "$work/lib$library.abi"
  status=0
  abidiff "$baseline" "$work/lib$library.abi" >"$work/report" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "abi-check: lib$library.so: the $toolchain baseline's ABI, unchanged"
    continue
  fi
  if [ $((status & 1)) -ne 0 ]; then
    cat "$work/report" >&2
    echo "abi-check: FAILED: abidiff could not compare lib$library.so (status $status)" >&2
    exit 1
  fi
  # Additions alone leave nothing to report once added symbols are left out.
  additions_only=0
  abidiff --no-added-syms "$baseline" "$work/lib$library.abi" >/dev/null 2>&1 && additions_only=1
  cat "$work/report"
  if [ "$additions_only" -eq 1 ]; then
    echo "abi-check: lib$library.so: compatible: functions or variables added, nothing else" \
      "changed. Refresh the baseline (scripts/abi-check.sh --update) once the addition is meant" \
      "to stay, so that removing it later fails this check."
  elif [ $((status & 8)) -ne 0 ]; then
    echo "abi-check: FAILED: lib$library.so: incompatible: a symbol that hosts link was removed" \
      "or a virtual function moved in its table" >&2
    failed=1
  else
    echo "abi-check: FAILED: lib$library.so: a type or a function that hosts use changed (see" \
      "above); code built against the old headers may break. If the change is meant, update the" \
      "baseline: scripts/abi-check.sh --update" >&2
    failed=1
  fi
done
exit "$failed"
