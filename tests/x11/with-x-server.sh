#!/usr/bin/env bash
# Runs a command on a private X server: Xvfb on a free display, with a D-Bus session and the
# AT-SPI bus, so that Qt programs run on the xcb platform with their accessibility bridge on.
# PATCHEDITOR_ATSPI_PYTHON names a Python that can read the accessibility tree (pyatspi).
# Exits 77 (the tests' skip code) with the reason on stderr when any of that cannot be had.
set -euo pipefail

skip() {
  echo "SKIP: $*" >&2
  exit 77
}

for tool in Xvfb xdotool dbus-daemon; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done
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

# Xvfb on a display picked at random from a wide range, so that servers started at the same
# time (parallel tests, other build trees) seldom meet; one that does not answer a client, or
# whose display was taken, is replaced by one on another display. Without -noreset the server
# resets whenever its last client leaves (the probe below, then each program of the test in turn),
# and a client that connects during the reset is refused.
start_server() {
  local display=$((100 + RANDOM % 800))
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 50); do
    kill -0 "$server" 2>/dev/null || return 1
    # The display is ours once the server's lock file names our server and a client gets in.
    [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$display-lock")" = "$server" ] &&
      DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1 && {
      export DISPLAY=":$display"
      return 0
    }
    sleep 0.1
  done
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  return 1
}
started=""
for _ in 1 2 3 4 5; do
  if start_server; then
    started=yes
    pids+=("$server")
    break
  fi
done
[ -n "$started" ] || skip "Xvfb did not start: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"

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

export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR="$work"
"$@"
