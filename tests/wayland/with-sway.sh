#!/usr/bin/env bash
# Runs a command on a private wlroots compositor that takes simulated keys: sway's headless
# backend on a 1280 x 1024 output, with a virtual keyboard held open for the whole run, so that the
# programs' windows have a keyboard before the first key is typed (wtype types each key on a
# keyboard of its own, which a client would otherwise meet only as it goes), and with a D-Bus
# session and the AT-SPI bus (../x11/with-session-bus.sh). sway refuses to run as root: as root it
# runs as nobody, in a folder of its own that root's programs reach all the same. Exits 77 (the
# tests' skip code) with the reason on stderr when any of that cannot be had.
set -euo pipefail

skip() {
  echo "SKIP: $*" >&2
  exit 77
}

command -v sway >/dev/null || skip "sway is not installed (scripts/setup.sh installs it)"
command -v wtype >/dev/null || skip "wtype is not installed (scripts/setup.sh installs it)"

work=$(mktemp -d)
chmod 700 "$work"
compositor=""
keyboard=""
cleanup() {
  for pid in $keyboard $compositor; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

printf 'output HEADLESS-1 resolution 1280x1024\n' >"$work/config"
as_compositor=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work"
  as_compositor=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${as_compositor[@]}" env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway --config "$work/config" >"$work/sway.log" 2>&1 &
compositor=$!
socket=""
for _ in $(seq 50); do
  socket=$(find "$work" -maxdepth 1 -type s -name 'wayland-*' -print -quit)
  [ -n "$socket" ] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.1
done
[ -n "$socket" ] || skip "sway did not start: $(tail -n 3 "$work/sway.log" | tr '\n' ' ')"

export WAYLAND_DISPLAY="$socket"
SWAYSOCK=$(find "$work" -maxdepth 1 -type s -name 'sway-ipc.*' -print -quit)
export SWAYSOCK
# A keyboard that stays: it types nothing and sleeps until the run ends.
wtype -s 86400000 &
keyboard=$!
for _ in $(seq 50); do
  swaymsg -t get_seats 2>/dev/null | grep -q '"type": "keyboard"' && break
  sleep 0.1
done
swaymsg -t get_seats | grep -q '"type": "keyboard"' || skip "sway took no virtual keyboard"

export QT_QPA_PLATFORM=wayland
unset DISPLAY
export XDG_RUNTIME_DIR="$work/client"
mkdir -m 700 "$XDG_RUNTIME_DIR"
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
"$(dirname "$0")/../x11/with-session-bus.sh" "$@"
