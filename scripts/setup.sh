#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing. Safe to run again.
#   scripts/setup.sh          everything: the build, the demo host, the tests, the benchmarks
#   scripts/setup.sh --demo   only what building and running the demo host needs
#   scripts/setup.sh --list   prints the packages that the build and the tests need on any Debian
#                             release (the Debian 13 chroot's; scripts/debian-chroot.sh)
set -euo pipefail

# The module and the demo host: the build tools, Qt, and a font for the pages' text.
demo_packages=(
  cmake ninja-build g++ binutils pkg-config
  qt6-base-dev libgl-dev
  fonts-dejavu-core
)

# The tests, the sanitizer, layout and ABI checks and the benchmarks add these; the x11 tests a
# window manager (openbox) and xprop/xwininfo (x11-utils); the wayland tests two compositors
# (weston, headless, and sway, whose headless backend takes the keys wtype types) and Qt's Wayland
# platform; the SDK's reference doxygen; the Debian packages dpkg-dev
# (dpkg-shlibdeps finds their library dependencies) and file.
packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  g++-multilib
  valgrind xvfb xauth xdotool dbus-daemon at-spi2-core python3-pyatspi
  openbox x11-utils
  weston sway wtype qt6-wayland
  abigail-tools doxygen
  dpkg-dev file
)

# Only on the machine that runs CI, Debian 12: fuzzing (clang 14), the formatting check, the
# Debian 13 chroot (mmdebstrap) and the check of the Debian packages (lintian).
host_packages=(
  clang-14 libclang-rt-14-dev
  clang-format-14
  mmdebstrap lintian
)

case "${1:-}" in
  --demo) wanted=("${demo_packages[@]}") ;;
  "") wanted=("${demo_packages[@]}" "${packages[@]}" "${host_packages[@]}") ;;
  --list)
    printf '%s\n' "${demo_packages[@]}" "${packages[@]}"
    exit 0
    ;;
  *) echo "usage: $0 [--demo|--list]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
# apt's own progress stays visible: a first install takes minutes.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
