#!/usr/bin/env bash
# The ABI check must fail when a type that hosts use changed: against a copy of the baselines in
# which TMarshallEvent is 8 bytes larger than the build's, it must fail, naming the change.
#   tests/hostlibs/abi-check-catches-change.sh BUILD_DIR
set -uo pipefail
cd "$(dirname "$0")/../.."
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp -r hostlibs/abi/. "$copy"
for baseline in "$copy"/*/libappserver.abi; do
  before="$(md5sum <"$baseline")"
  perl -pi -e "s/(class-decl name='TMarshallEvent'[^>]*? size-in-bits=')(\d+)'/\$1 . (\$2 + 64) . \"'\"/e" "$baseline"
  [ "$(md5sum <"$baseline")" != "$before" ] ||
    { echo "abi-check-catches-change: $baseline holds no size of TMarshallEvent to change"; exit 1; }
done
output="$(PATCHEDITOR_ABI_BASELINES="$copy" scripts/abi-check.sh "$1" 2>&1)"
status=$?
echo "$output"
[ "$status" -eq 1 ] || { echo "abi-check-catches-change: the check exited $status with a changed size, not 1"; exit 1; }
grep -q "FAILED: libappserver.so: a type or a function that hosts use changed" <<<"$output" ||
  { echo "abi-check-catches-change: the check did not name the changed type's library"; exit 1; }
grep -q "libhostwidgets.so: the .* baseline's ABI, unchanged" <<<"$output" ||
  { echo "abi-check-catches-change: the unchanged library was not found unchanged"; exit 1; }
echo "abi-check-catches-change: the check failed on the changed size, as it must"
