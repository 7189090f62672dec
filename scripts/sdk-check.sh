#!/usr/bin/env bash
# Checks the SDK as a user outside this tree gets it: installs a build (default build/default,
# already built) to a temporary prefix, checks that nothing installed points back into the source
# or build tree, builds examples/module and examples/host against the prefix alone, validates the
# example module with the installed patchvalidate through the module's own ctest, and loads each
# module in each host (the example module in the installed patchhost, both modules in the example
# host). Also builds the example host with pkg-config's flags. Needs no display. Fails at the
# first step that goes wrong, saying which.
#   scripts/sdk-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

root="$(pwd -P)"
version="$(sed -n 's/^project(PatchEditor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
build="$(cd "${1:-build/default}" && pwd -P)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

# Headless, and with a config folder of its own so that patchhost neither reads nor changes the
# user's saved windows.
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

step() { echo "--- sdk-check: $*"; }
fail() {
  echo "sdk-check: FAILED: $*" >&2
  exit 1
}
# Runs a command and keeps its output in $work/out for the checks that follow; shows the output
# when the command fails. `show` runs it and shows the output all the same.
run() {
  local status=0
  "$@" >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || {
    cat "$work/out"
    fail "$* (exit status $status)"
  }
}
show() {
  run "$@"
  cat "$work/out"
}
expect() { grep -qF -- "$1" "$work/out" || fail "expected \"$1\" in the output above"; }

echo "=== sdk-check: install $build and build the examples against it alone"
step "install to $prefix"
run cmake --install "$build" --prefix "$prefix"
(cd "$prefix" && find . -type f | sort)
for file in include/patcheditor/IGenericEditorPluginInterface.h include/patcheditor/CAppServer.h \
  lib/libpatcheditor.so lib/libhostwidgets.so lib/libappserver.so bin/patchhost \
  lib/cmake/PatchEditor/PatchEditorConfig.cmake \
  lib/cmake/PatchEditor/PatchEditorConfigVersion.cmake \
  lib/cmake/PatchEditor/PatchEditorTargets.cmake lib/pkgconfig/patcheditor.pc; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done

step "no installed text file names the source or build tree"
# grep's status 1 is "no line matched"; 0 lists the files that name the tree, 2 is an error.
status=0
grep -rIlF -e "$root" -e "$build" "$prefix" || status=$?
[ "$status" -eq 1 ] || fail "the files above name $root or $build (grep status $status)"

step "every run path of the installed programs and libraries is \$ORIGIN-relative"
for binary in "$prefix"/bin/* "$prefix"/lib/*.so; do
  paths="$(readelf -d "$binary" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')"
  [ -n "$paths" ] || fail "$binary has no run path: it would not find the host libraries"
  echo "${binary#"$prefix"/}: $paths"
  IFS=: read -ra entries <<<"$paths"
  for entry in "${entries[@]}"; do
    # shellcheck disable=SC2016 # $ORIGIN is meant literally
    case "$entry" in
    '$ORIGIN' | '$ORIGIN/'*) ;;
    *) fail "$binary has the run path entry $entry" ;;
    esac
  done
done

# CMAKE_PREFIX_PATH names the prefix and nothing else; the cache then says where the package came
# from, which must be the prefix.
for example in module host; do
  step "configure and build examples/$example against the prefix"
  run cmake -S "examples/$example" -B "$work/$example" -G Ninja -DCMAKE_PREFIX_PATH="$prefix"
  expect "PatchEditor $version from $prefix/lib/cmake/PatchEditor"
  grep -F "PatchEditor $version" "$work/out"
  grep -qxF "PatchEditor_DIR:PATH=$prefix/lib/cmake/PatchEditor" "$work/$example/CMakeCache.txt" ||
    fail "examples/$example did not find PatchEditor in $prefix"
  run cmake --build "$work/$example" -j4
done
example_module="$work/module/libexamplemodule.so"
example_host="$work/host/examplehost"

step "the example module exports ardo5_factory alone"
[ "$(nm -D --defined-only "$example_module" | awk '$2 == "T" {print $3}')" = ardo5_factory ] ||
  fail "libexamplemodule.so exports more than ardo5_factory"

step "the example module passes the installed patchvalidate at strictness 10 (its ctest)"
run ctest --test-dir "$work/module" -L validate --output-on-failure
expect "100% tests passed, 0 tests failed out of 1"
grep -F "examplemodule_validation" "$work/out"

step "the installed patchhost lists the example module's editor"
show "$prefix/bin/patchhost" --module "$example_module" --list
expect "Example Editor"

step "the installed patchhost shows the example module's page, a stand-in for its page class"
run "$prefix/bin/patchhost" --trace --module "$example_module" --open 1 --screenshot "$work/example.png"
grep -F "patchhost: saved" "$work/out"
expect "CreateComponent {6B45EFC0-B221-4DF6-BDB8-1591C8E491A2} -> {6B45EFC0-B221-4DF6-BDB8-1591C8E491A2}"
[ -s "$work/example.png" ] || fail "no screenshot of the example module made"

step "the installed patchhost shows the installed module's first page headless"
show "$prefix/bin/patchhost" --open 1 --screenshot "$work/kind1.png"
[ -s "$work/kind1.png" ] || fail "no screenshot made"

step "the example host on the example module"
show "$example_host" "$example_module"
expect "content deferred: yes"
expect "host: done"

step "the example host on \$<TARGET_FILE:PatchEditor::module> (its ctest)"
run ctest --test-dir "$work/host" -V
expect "host: loaded $prefix/lib/libpatcheditor.so"
expect "host: done"

step "pkg-config patcheditor gives the installed headers and host libraries"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
show pkg-config --modversion patcheditor
expect "$version"
show pkg-config --cflags --libs patcheditor
expect "-lhostwidgets -lappserver"
includes="$(pkg-config --variable=includedir patcheditor)"
[ "$(cd "$includes" && pwd -P)" = "$prefix/include" ] || fail "includedir is $includes"

step "the example host built with pkg-config's flags alone, on the example module"
# shellcheck disable=SC2046 # the flags are words
g++ -std=c++17 examples/host/main.cpp examples/host/LabelComponentHost.cpp \
  $(pkg-config --cflags --libs patcheditor) -ldl -Wl,-rpath,"$prefix/lib" -o "$work/pkghost" ||
  fail "the example host does not build with pkg-config's flags"
show "$work/pkghost" "$example_module"
expect "host: done"

echo "=== sdk-check: passed"
