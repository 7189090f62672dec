"""Presses a page tab of a running application through AT-SPI, as assistive technology does: the
tab's "press" action. The arguments name the application and the tab; fails when there is no such
tab or it has no press action."""
import sys

import pyatspi


def find_tab(node, name):
    if node.getRole() == pyatspi.ROLE_PAGE_TAB and node.name == name:
        return node
    if node.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_MENU_BAR):
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find_tab(child, name) if child is not None else None
        if found is not None:
            return found
    return None


def main(application, name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        tab = find_tab(app, name)
        if tab is None:
            print(f"no tab {name!r} in {application!r}", file=sys.stderr)
            return 1
        action = tab.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() == "press":
                return 0 if action.doAction(i) else 1
        print(f"the tab {name!r} has no press action", file=sys.stderr)
        return 1
    print(f"no application {application!r} on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
