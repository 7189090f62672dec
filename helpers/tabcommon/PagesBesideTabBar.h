#pragma once

namespace NSTabCommon {

// Presents every tab dialog to assistive technology as a QTabWidget is presented: the tab bar
// holds its tabs alone, and the page stack, which lies inside the bar in the widget tree, is the
// dialog's child beside it, after the bar: a layered pane of the pages in page order, of which
// only the front one is found at a point. Installs the one accessibility factory for both the
// first time it is called (each dialog and each page stack calls it as it is made); later calls
// do nothing.
void presentPagesBesideTabBar();

} // namespace NSTabCommon
