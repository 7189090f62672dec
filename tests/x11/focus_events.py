"""Prints what a screen reader is told gains focus, one line per object as it is told: its role
and its name, a tab between them. Listens from the line "listening" on until its standard input
closes; the x11 tests run it beside the demo host and press keys meanwhile."""
import sys

import pyatspi
from gi.repository import GLib


def on_focused(event):
    if event.detail1 != 1:
        return
    source = event.source
    print(f"{source.getRoleName()}\t{source.name}", flush=True)


def main():
    pyatspi.Registry.registerEventListener(on_focused, "object:state-changed:focused")

    def stop(*_):
        pyatspi.Registry.stop()
        return False

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, stop)
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
