#!/usr/bin/env bash
# Checks the SDK as a user outside this tree gets it: installs a build (default build/default,
# already built) to a temporary prefix, checks that nothing installed points back into the source
# or build tree, builds the installed examples (share/patcheditor/examples) against the prefix
# alone, the module in Debug and in Release with patcheditor_add_module, checks that each exports
# ardo5_factory alone and validates it with the installed patchvalidate through the module's own
# ctest, and loads each module in each host (the example module in the installed patchhost, both
# modules in the example host). Also builds the example module with its Makefile and the example
# host with pkg-config's flags alone. Needs no display. Fails at the first step that goes wrong,
# saying which.
#   scripts/sdk-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

root="$(pwd -P)"
# The version as the SDK's Version.h has it, where the package and the programs take it from.
version_part() { sed -n "s/^#define PATCHEDITOR_VERSION_$1 \([0-9]*\)$/\1/p" sdk/include/patcheditor/Version.h; }
version="$(version_part MAJOR).$(version_part MINOR).$(version_part PATCH)"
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
  lib/cmake/PatchEditor/PatchEditorTargets.cmake lib/pkgconfig/patcheditor.pc \
  include/patcheditor/Version.h include/patcheditor/ModuleExport.h \
  lib/cmake/PatchEditor/PatchEditorModule.cmake lib/cmake/PatchEditor/PatchEditorModule.map \
  share/doc/patcheditor/SDK.md share/patcheditor/examples/module/CMakeLists.txt \
  share/patcheditor/examples/module/Makefile share/patcheditor/examples/host/CMakeLists.txt \
  share/patcheditor/examples/tabbed-module/CMakeLists.txt \
  share/patcheditor/helpers/addonbase/EditorAddOn.h \
  share/patcheditor/helpers/tabcommon/EditorTabWindow.h \
  share/doc/patcheditor/VALIDATOR.md share/doc/patcheditor/PATCHHOST.md; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
# The reference is generated when the build had doxygen; this check's machines have it.
if command -v doxygen >/dev/null; then
  [ -s "$prefix/share/doc/patcheditor/html/index.html" ] || fail "the HTML reference is not installed"
fi
examples="$prefix/share/patcheditor/examples"

step "patchhost --version and patchvalidate --version say $version"
for program in patchhost patchvalidate; do
  run "$prefix/bin/$program" --version
  [ "$(cat "$work/out")" = "$program $version" ] || fail "$program --version says $(cat "$work/out")"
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
# The module in both build types: a Debug build is where Qt's inline functions would come out as
# exported weak symbols if patcheditor_add_module did not hide them.
for example in module/Debug module/Release tabbed-module/Debug tabbed-module/Release host/Debug; do
  step "configure and build the installed examples/${example%/*} (${example#*/}) against the prefix"
  run cmake -S "$examples/${example%/*}" -B "$work/$example" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE="${example#*/}"
  expect "PatchEditor $version from $prefix/lib/cmake/PatchEditor"
  grep -F "PatchEditor $version" "$work/out"
  grep -qxF "PatchEditor_DIR:PATH=$prefix/lib/cmake/PatchEditor" "$work/$example/CMakeCache.txt" ||
    fail "examples/$example did not find PatchEditor in $prefix"
  run cmake --build "$work/$example" -j4
done
example_module="$work/module/Debug/libexamplemodule.so"
example_host="$work/host/Debug/examplehost"

# Every dynamic symbol the module defines, of any type (weak ones are W and V, unique ones u).
exports_alone() {
  local symbols
  symbols="$(nm -D --defined-only "$1" | awk '{print $NF}')"
  [ "$symbols" = ardo5_factory ] || fail "$1 exports more than ardo5_factory: $symbols"
}
# The one-page module written on the interface alone, and the three-page one on the helpers.
for built in module:examplemodule tabbed-module:tabbedexample; do
  for type in Debug Release; do
    step "the example ${built%:*} ($type) exports ardo5_factory alone"
    exports_alone "$work/${built%:*}/$type/lib${built#*:}.so"
    step "the example ${built%:*} ($type) passes the installed patchvalidate at strictness 10"
    run ctest --test-dir "$work/${built%:*}/$type" -L validate --output-on-failure
    expect "100% tests passed, 0 tests failed out of 1"
    grep -F "${built#*:}_validation" "$work/out"
  done
done

step "the installed patchhost shows the helpers' module at its second page"
run "$prefix/bin/patchhost" --module "$work/tabbed-module/Debug/libtabbedexample.so" --open 2 \
  --screenshot "$work/tabbed.png"
expect "tab 1, Routing"
[ -s "$work/tabbed.png" ] || fail "no screenshot of the helpers' module made"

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

step "the example host without XDG_RUNTIME_DIR gives Qt a runtime folder, so no warning"
run env -u XDG_RUNTIME_DIR "$example_host" "$example_module"
expect "host: done"
if grep -F XDG_RUNTIME_DIR "$work/out"; then fail "the example host let Qt warn about its runtime folder"; fi

step "the example host on \$<TARGET_FILE:PatchEditor::module> (its ctest)"
run ctest --test-dir "$work/host/Debug" -V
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

step "the example module built with its Makefile (pkg-config's flags, moc from Qt's libexec)"
run make -j4 -C "$examples/module" OUT="$work/pkgmodule"
exports_alone "$work/pkgmodule/libexamplemodule.so"
show "$example_host" "$work/pkgmodule/libexamplemodule.so"
expect "content deferred: yes"
expect "host: done"

step "the example host built with pkg-config's flags alone, on the example module"
# shellcheck disable=SC2046 # the flags are words
g++ -std=c++17 "$examples/host/main.cpp" "$examples/host/LabelComponentHost.cpp" \
  $(pkg-config --cflags --libs patcheditor) -ldl -Wl,-rpath,"$prefix/lib" -o "$work/pkghost" ||
  fail "the example host does not build with pkg-config's flags"
show "$work/pkghost" "$example_module"
expect "host: done"

echo "=== sdk-check: passed"
