#!/usr/bin/env bash
# Runs a command in a Debian chroot made from Debian's own packages with mmdebstrap. Needs root.
# Each image is made once for its release and package list and kept in PATCHEDITOR_CHROOT_CACHE
# (default /var/cache/patcheditor-chroot); a run works on a throw-away overlay over it, so every
# run starts from the image as it was made and leaves it so. An image older than a week is made
# again, so that the cache follows the release's updates.
#   scripts/debian-chroot.sh [--bind HOSTDIR:DIR]... IMAGE -- COMMAND...
# IMAGE is RELEASE-KIND, e.g. trixie-build:
#   build  the packages that building this tree and running its tests need (scripts/setup.sh
#          --list), the source tree mounted at /src and its build/ at /src/build from
#          build/RELEASE on the host, so that the host's own builds stay apart;
#   clean  a compiler, CMake, Ninja, make and pkg-config only, no source tree: a system that has
#          never seen it.
# --bind mounts a host folder in the chroot (DIR is made). The chroot has its own /tmp and the
# host's network, for apt.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd -P)"

binds=()
while [ "${1:-}" = "--bind" ]; do
  binds+=("$2")
  shift 2
done
[ $# -ge 3 ] && [ "$2" = "--" ] || {
  echo "usage: $0 [--bind HOSTDIR:DIR]... RELEASE-build|RELEASE-clean -- COMMAND..." >&2
  exit 2
}
image="$1"
shift 2
release="${image%-*}"
kind="${image##*-}"
case "$kind" in
build) mapfile -t packages < <(scripts/setup.sh --list) ;;
clean) packages=(cmake ninja-build g++ make pkg-config) ;;
*)
  echo "debian-chroot: unknown kind $kind in $image (build or clean)" >&2
  exit 2
  ;;
esac
[ "$(id -u)" -eq 0 ] || {
  echo "debian-chroot: needs root (chroot and mounts)" >&2
  exit 1
}

cache="${PATCHEDITOR_CHROOT_CACHE:-/var/cache/patcheditor-chroot}"
mirror="http://deb.debian.org/debian"
key="$(printf '%s\n' "$release" "$mirror" "${packages[@]}" | sha256sum | cut -c1-12)"
tree="$cache/$image-$key"

if [ -d "$tree" ] && [ -n "$(find "$tree" -maxdepth 0 -mtime +7)" ]; then
  echo "debian-chroot: $image is older than a week: making it again"
  rm -rf "$tree"
fi
if [ ! -d "$tree" ]; then
  echo "debian-chroot: making $image from $mirror (${#packages[@]} packages)"
  mkdir -p "$cache"
  # Older images of this kind (another package list) make way.
  rm -rf "$cache/$image"-* "$tree.new"
  started=$SECONDS
  mmdebstrap --quiet --variant=apt --include="$(
    IFS=,
    echo "${packages[*]}"
  )" "$release" "$tree.new" "$mirror"
  mv "$tree.new" "$tree"
  echo "debian-chroot: $image made in $((SECONDS - started)) s"
fi

# Everything mounted here lives in a mount namespace of this run alone: the mounts go with it, and
# the removal of the layer at the end never reaches into a mounted folder.
layer="$(mktemp -d)"
trap 'rm -rf "$layer"' EXIT
mkdir -p "$layer/upper" "$layer/work" "$layer/merged"
mounts=(
  "mount -t overlay overlay -o lowerdir=$tree,upperdir=$layer/upper,workdir=$layer/work $layer/merged"
  "mount -t proc proc $layer/merged/proc"
  "mount --rbind /sys $layer/merged/sys"
  "mount --rbind /dev $layer/merged/dev"
  "mount -t tmpfs tmpfs $layer/merged/tmp"
  "cp /etc/resolv.conf $layer/merged/etc/resolv.conf"
)
if [ "$kind" = build ]; then
  mkdir -p "build/$release"
  binds=("$root:/src" "$root/build/$release:/src/build" "${binds[@]}")
fi
for bind in "${binds[@]}"; do
  mounts+=("mkdir -p $layer/merged${bind#*:}" "mount --bind ${bind%%:*} $layer/merged${bind#*:}")
done
script="set -e; $(printf '%s; ' "${mounts[@]}")"
unshare --mount --propagation private bash -c "$script"' exec chroot "$0" "$@"' \
  "$layer/merged" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  ${CI:+CI="$CI"} ${JOBS:+JOBS="$JOBS"} "$@"
