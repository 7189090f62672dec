#pragma once

// Makes assistive technology see each CVelmoraTabWidget as a page tab list over its row of tabs,
// named by the current tab: one page tab per title, named by it, the current one selected, each
// with a press action that makes it current and controlling its page: child k of the widget stack
// inside the bar, the bar's child widget whose accessible role is a layered pane (a QStackedWidget,
// or a page stack that presents itself so), where there is one.
// Installs the accessibility factory the first time it is called under each application object;
// later calls under the same one do nothing.
void installTabBarAccessibility();
