#pragma once

class CVelmoraTabWidget;
class QWidget;

namespace NSTabCommon {

// Gives `window` the keys that move a tabbed window between its tabs from any widget inside it:
// the platform's NextChild and PreviousChild bindings (Ctrl+Tab, Ctrl+Shift+Tab) and
// Ctrl+PgDown / Ctrl+PgUp go to the next / previous tab, wrapping at the ends. The tab changes go
// through `tabBar`'s changeTab, as a click's do. The shortcuts are owned by `window`.
void installTabSwitchKeys(QWidget* window, CVelmoraTabWidget* tabBar);

} // namespace NSTabCommon
