# Sourced by the benchmark scripts: a fixed environment for figures that repeat run to run. The
# offscreen platform, the system's font rules (aliases, substitutions) over one font folder with a
# font cache of its own, no accessibility bus, the C locale, a private runtime folder. Needs
# $scratch, a folder the caller removes.
cat >"$scratch/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><include ignore_missing="yes">/etc/fonts/conf.d</include><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$scratch/fontcache</cachedir></fontconfig>
FONTS
mkdir -p -m 700 "$scratch/runtime"
export QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE=$scratch/fonts.conf LC_ALL=C.UTF-8 \
  XDG_RUNTIME_DIR=$scratch/runtime QT_ACCESSIBILITY=0
unset DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_NO_GLIB QT_SCALE_FACTOR \
  QT_FONT_DPI GLIBC_TUNABLES

# The frame spans, ours and their anchors'. Each is the same work run after run, some ten million
# instructions: three counted runs suffice.
frameSpans=(paint/first/module paint/first/tabwidget-filled-on-show paint/switch/module
  paint/switch/tabwidget-filled-on-show)
frameSpanRuns=3

# Instructions per unit of one benchmark case under callgrind, collected only around the measured
# runs: callgrind_count BENCH CASE RUNS
callgrind_count() {
  local log=$scratch/${2//\//_}.log units collected
  valgrind --tool=callgrind --collect-atstart=no --instr-atstart=no \
    --callgrind-out-file=/dev/null "$1" --instructions="$2" --runs="$3" >"$log" 2>&1 ||
    { cat "$log" >&2; return 2; }
  units=$(awk -v name="$2" '$1 == name { print $2 }' "$log")
  collected=$(awk '/Collected :/ { print $NF }' "$log")
  echo $((collected / (units * $3)))
}
