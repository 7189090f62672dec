#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs every test: the debug build, the address and
# undefined-behaviour sanitizer build, and the thread-sanitizer build's threaded tests. The layout
# check for 4-byte pointers, the export check and the validation of our module run as tests of the
# debug build; the SDK check installs the debug build and builds and runs the examples against it;
# the ABI check compares the debug build's host libraries with their baselines in hostlibs/abi/;
# the sources must be formatted as .clang-format has them, and doxygen must generate the SDK's
# reference from its headers without a warning; the instruction-count gate compares the default
# build's benchmark figures with their baseline. Then the same on Debian 13 (Qt 6.8, GCC 14) in a
# chroot made from Debian's packages, and the Debian packages made there, linted and used on a
# clean Debian 13 system (scripts/debian13.sh; as root, as CI runs).
# JOBS sets the parallelism of the builds and the test runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

scripts/setup.sh

echo "=== format: the sources as .clang-format has them"
scripts/format.sh --check

echo "=== docs: the SDK's HTML reference from its headers (doxygen; any warning fails)"
cmake --preset default >/dev/null
cmake --build --preset default --target docs

for preset in default asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
scripts/sdk-check.sh build/default
echo "=== abi: the host libraries against their ABI baselines"
scripts/abi-check.sh build/default
# The thread-sanitizer run needs only the programs whose tests are labelled "threads".
echo "=== tsan: configure and build the threaded tests"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target $(grep -v '^#' scripts/threaded-test-programs.txt)

echo "=== default: tests"
scripts/ctest-all.sh --preset default -j "$jobs"
echo "=== performance: the instruction-count gate on the default build's benchmarks"
scripts/perf-gate.sh --no-build
echo "=== asan: tests"
scripts/ctest-all.sh --preset asan -j "$jobs"
echo "=== tsan: threaded tests"
ctest --preset tsan -j "$jobs" -L threads

echo "=== reliability: the fuzz target, a bounded run on the seed corpus"
scripts/fuzz.sh 30

scripts/debian13.sh
