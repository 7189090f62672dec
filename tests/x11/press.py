"""Does the press action of an object of a running application through AT-SPI, as assistive
technology does: a page tab, a menu item. The arguments name the application, the object's role
as AT-SPI names it ("page tab", "menu item") and its name, without a mnemonic; fails when there is
no such object or it has no press action."""
import sys

import pyatspi

LEAVES = (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE)


def find(node, role, name):
    if node.getRoleName() == role and node.name.replace("&", "") == name:
        return node
    if node.getRole() in LEAVES:
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def main(application, role, name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        target = find(app, role, name)
        if target is None:
            print(f"no {role} {name!r} in {application!r}", file=sys.stderr)
            return 1
        action = target.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() in ("press", "click"):
                return 0 if action.doAction(i) else 1
        print(f"the {role} {name!r} has no press action", file=sys.stderr)
        return 1
    print(f"no application {application!r} on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
