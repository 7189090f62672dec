#!/usr/bin/env bash
# The outside author's first hour, on a system that never saw the source tree: installs the Debian
# packages with apt-get (their dependencies from Debian), builds the installed example modules (the
# one on the interface alone, the one on the helpers) and host against them alone, validates the
# modules at the highest strictness and runs one in the installed patchhost and in the example
# host. Run as root in a clean system (CI: the
# trixie-clean chroot of scripts/debian-chroot.sh, the packages at /debs).
#   deb-check.sh DEB_DIR
set -euo pipefail
debs="$(cd "$1" && pwd -P)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
step() { echo "--- deb-check: $*"; }
fail() {
  echo "deb-check: FAILED: $*" >&2
  exit 1
}

step "apt-get install the packages"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$debs"/*.deb >"$work/apt.log" ||
  { cat "$work/apt.log"; fail "the packages do not install"; }
dpkg-query -W 'patcheditor-*'
examples=/usr/share/patcheditor/examples
for file in /usr/include/patcheditor/sdk.h /usr/share/doc/patcheditor/html/index.html \
  /usr/share/doc/patcheditor/SDK.md "$examples/module/CMakeLists.txt" \
  /usr/share/patcheditor/helpers/tabcommon/EditorTabWindow.h; do
  [ -s "$file" ] || fail "$file is not installed"
done

for example in module tabbed-module host; do
  step "configure and build the installed examples/$example against the packages"
  cmake -S "$examples/$example" -B "$work/$example" -G Ninja -DCMAKE_BUILD_TYPE=Debug >"$work/out" 2>&1 ||
    { cat "$work/out"; fail "examples/$example does not configure"; }
  grep -qxF "PatchEditor_DIR:PATH=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null ||
    gcc -print-multiarch)/cmake/PatchEditor" "$work/$example/CMakeCache.txt" ||
    fail "examples/$example did not find the packages' CMake package"
  cmake --build "$work/$example" -j4 >"$work/out" 2>&1 || { cat "$work/out"; fail "examples/$example does not build"; }
done
module="$work/module/libexamplemodule.so"

for built in "$module" "$work/tabbed-module/libtabbedexample.so"; do
  step "the example module ${built##*/} passes the installed patchvalidate at strictness 10"
  patchvalidate --strictness 10 "$built" >"$work/out" 2>&1 ||
    { cat "$work/out"; fail "patchvalidate failed the example module ${built##*/}"; }
  tail -2 "$work/out"
done

step "the installed patchhost lists the example module's editor and opens the packaged module"
patchhost --module "$module" --list | tee "$work/out"
grep -qF "Example Editor" "$work/out" || fail "patchhost does not list the example module's editor"
patchhost --open 1 --screenshot "$work/kind1.png" >/dev/null
[ -s "$work/kind1.png" ] || fail "patchhost made no screenshot of the packaged module's first page"

step "the example host on the example module"
"$work/host/examplehost" "$module" | tee "$work/out"
grep -qF "host: done" "$work/out" || fail "the example host did not finish"

step "the example host on the packaged module, as the CMake package and pkg-config name it"
ctest --test-dir "$work/host" --output-on-failure >"$work/out" 2>&1 || { cat "$work/out"; fail "the example host's ctest failed"; }
packaged="$(pkg-config --variable=module patcheditor)"
[ -f "$packaged" ] || fail "pkg-config names the module $packaged, which is not there"
"$work/host/examplehost" "$packaged" | grep -F "host: loaded $packaged" || fail "the example host did not load $packaged"

step "the example module built with its Makefile (pkg-config)"
make -s -C "$examples/module" OUT="$work/pkgmodule" >"$work/out" 2>&1 || { cat "$work/out"; fail "the Makefile build failed"; }
"$work/host/examplehost" "$work/pkgmodule/libexamplemodule.so" | grep -qF "host: done" ||
  fail "the example host did not run the Makefile's module"
echo "=== deb-check: passed"
