#!/usr/bin/env bash
# Runs a command with a private D-Bus session and the AT-SPI bus, so that the Qt programs it starts
# on a display (with-x-server.sh, with-weston.sh) run with their accessibility bridge on.
# PATCHEDITOR_ATSPI_PYTHON names a Python that can read the accessibility tree (pyatspi).
# Exits 77 (the tests' skip code) with the reason on stderr when any of that cannot be had.
set -euo pipefail

skip() {
  echo "SKIP: $*" >&2
  exit 77
}

command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed (scripts/setup.sh installs it)"
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate
done
[ -n "$launcher" ] || skip "at-spi-bus-launcher is not installed (package at-spi2-core)"
# The tests read the accessibility tree with pyatspi, which only the system's Python may have.
PATCHEDITOR_ATSPI_PYTHON=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c "import pyatspi" 2>/dev/null; then
    PATCHEDITOR_ATSPI_PYTHON=$(command -v "$candidate")
    break
  fi
done
[ -n "$PATCHEDITOR_ATSPI_PYTHON" ] || skip "no python3 with pyatspi (package python3-pyatspi)"
export PATCHEDITOR_ATSPI_PYTHON

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do
  [ -s "$work/bus" ] && break
  sleep 0.1
done
[ -s "$work/bus" ] || skip "no D-Bus session bus could be started"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
"$launcher" --launch-immediately 2>/dev/null &
pids+=($!)

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
