#pragma once

class CVelmoraTabWidget;
class QWidget;

namespace NSTabCommon {

class PendingShortcuts;

// Makes into `pending` the keys that move a tabbed window between its tabs from any widget inside
// it: the platform's NextChild and PreviousChild bindings (Ctrl+Tab, Ctrl+Shift+Tab) and
// Ctrl+PgDown / Ctrl+PgUp go to the next / previous tab, wrapping at the ends. The tab changes go
// through `tabBar`'s changeTab, as a click's do; what a slot on tabChanged throws stays in the key
// handler. Throws when Qt cannot make a key; what was made stays in `pending`.
void addTabSwitchKeys(PendingShortcuts& pending, QWidget* window, CVelmoraTabWidget* tabBar);

} // namespace NSTabCommon
