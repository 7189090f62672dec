#pragma once

namespace NSTabCommon {

// Presents every tab dialog to assistive technology as a QTabWidget is presented: the tab bar
// holds its tabs alone, and the page stack, which lies inside the bar in the widget tree, is the
// dialog's child beside it, after the bar. Installs the accessibility factory the first time it
// is called; later calls do nothing.
void presentPagesBesideTabBar();

} // namespace NSTabCommon
