"""Prints the page tabs that a running application shows over AT-SPI, one line per tab: its name,
then "selected" and "focused" where the tab has those states. The first argument names the
application; the x11 tests run it beside the demo host."""
import sys

import pyatspi


def page_tab_lists(node):
    role = node.getRole()
    if role == pyatspi.ROLE_PAGE_TAB_LIST:
        yield node
    # Tables hold a cell per item: nothing below them is of interest and walking them is slow.
    if role in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_MENU_BAR):
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from page_tab_lists(child)


def main(application):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        for tabs in page_tab_lists(app):
            for i in range(tabs.childCount):
                tab = tabs.getChildAtIndex(i)
                if tab.getRole() != pyatspi.ROLE_PAGE_TAB:
                    continue
                states = tab.getState()
                marks = [name for state, name in ((pyatspi.STATE_SELECTED, "selected"),
                                                  (pyatspi.STATE_FOCUSED, "focused"))
                         if states.contains(state)]
                print("\t".join([tab.name] + marks))
        return 0
    print(f"no application {application!r} on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
