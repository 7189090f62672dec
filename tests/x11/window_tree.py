"""Prints the accessible tree of an application's window as a screen reader reads it, one line per
object, indented by its depth: its role, its name, and the names of the objects it is a
controller for. Tables and lists are not walked into. The arguments name the application, the
window and the depth to read down to; the x11 tests compare the patch editor's window with a QTabWidget's read the same way."""
import sys

import pyatspi

LEAVES = (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST)


def controlled(node):
    return [relation.getTarget(i).name
            for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_CONTROLLER_FOR
            for i in range(relation.getNTargets())]


def walk(node, depth, deepest):
    line = "  " * depth + f"{node.getRoleName()} '{node.name}'"
    targets = controlled(node)
    if targets:
        line += " controls " + ", ".join(f"'{name}'" for name in targets)
    print(line)
    if node.getRole() in LEAVES or depth == deepest:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, deepest)


def main(application, window, deepest):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        for i in range(app.childCount):
            top = app.getChildAtIndex(i)
            if top is not None and top.name == window:
                walk(top, 0, deepest)
                return 0
        print(f"no window {window!r} in {application!r}", file=sys.stderr)
        return 1
    print(f"no application {application!r} on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3])))
