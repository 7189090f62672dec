#!/usr/bin/env bash
# Runs a command on a private X server: Xvfb on a free display, with a D-Bus session and the
# AT-SPI bus (with-session-bus.sh), so that Qt programs run on the xcb platform with their
# accessibility bridge on. Exits 77 (the tests' skip code) with the reason on stderr when any of
# that cannot be had.
set -euo pipefail

skip() {
  echo "SKIP: $*" >&2
  exit 77
}

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done

work=$(mktemp -d)
running=""
cleanup() {
  [ -z "$running" ] || { kill "$running" 2>/dev/null; wait "$running" 2>/dev/null; } || true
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
    running=$server
    break
  fi
done
[ -n "$started" ] || skip "Xvfb did not start: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
"$(dirname "$0")/with-session-bus.sh" "$@"
