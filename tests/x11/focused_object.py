"""Prints the object of a running application that has the keyboard focus, as a screen reader
finds it: its window's name, its role and its name, a tab between them; nothing when no object
has it. The argument names the application."""
import sys

import pyatspi

LEAVES = (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_MENU_BAR)


def focused(node):
    if node.getState().contains(pyatspi.STATE_FOCUSED):
        return node
    if node.getRole() in LEAVES:
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = focused(child) if child is not None else None
        if found is not None:
            return found
    return None


def main(application):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is None or not window.getState().contains(pyatspi.STATE_ACTIVE):
                continue
            found = focused(window)
            if found is not None:
                print(f"{window.name}\t{found.getRoleName()}\t{found.name}")
        return 0
    print(f"no application {application!r} on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
