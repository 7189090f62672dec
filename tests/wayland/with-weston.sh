#!/usr/bin/env bash
# Runs a command on a private Wayland compositor: weston's headless backend with its desktop shell
# on a 1280 x 1024 output, with a D-Bus session and the AT-SPI bus (../x11/with-session-bus.sh), so
# that Qt programs run on the wayland platform with their accessibility bridge on. Exits 77 (the
# tests' skip code) with the reason on stderr when any of that cannot be had.
set -euo pipefail

skip() {
  echo "SKIP: $*" >&2
  exit 77
}

command -v weston >/dev/null || skip "weston is not installed (scripts/setup.sh installs it)"

work=$(mktemp -d)
chmod 700 "$work"
compositor=""
cleanup() {
  [ -z "$compositor" ] || { kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work"
socket=wayland-test
weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 \
  --width=1280 --height=1024 >"$work/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 50); do
  [ -S "$work/$socket" ] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.1
done
[ -S "$work/$socket" ] || skip "weston did not start: $(tail -n 3 "$work/weston.log" | tr '\n' ' ')"

# An absolute path: programs that drop XDG_RUNTIME_DIR (patchhost's tests do) still find it.
export WAYLAND_DISPLAY="$work/$socket"
export QT_QPA_PLATFORM=wayland
unset DISPLAY
# Under AddressSanitizer: leaks are reported with the stacks that tests/lsan.supp names, which the
# fast unwinder loses in Mesa's EGL libraries.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
"$(dirname "$0")/../x11/with-session-bus.sh" "$@"
