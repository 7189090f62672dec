#include "tabcommon/TabSwitchKeys.h"

#include <new>

#include <QKeySequence>
#include <QShortcut>

#include "hostapi/CVelmoraTabWidget.h"

namespace NSTabCommon {

namespace {

// Moves the bar `step` tabs on, wrapping at the ends.
void stepTab(CVelmoraTabWidget* tabBar, int step)
{
    const int count = tabBar->tabCount();
    const int current = tabBar->tabId();
    if (count == 0 || current < 0)
        return;
    tabBar->changeTab(((current + step) % count + count) % count);
}

void addSwitchKey(QWidget* window, CVelmoraTabWidget* tabBar, const QList<QKeySequence>& keys,
                  int step)
{
    // Parented to the window, which deletes it; active while the focus is anywhere in the window,
    // not in the rest of a host window the dialog may be part of.
    auto* shortcut = new (std::nothrow) QShortcut(window);
    if (!shortcut)
        return;
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // The bar as context: the connection goes with it.
    QObject::connect(shortcut, &QShortcut::activated, tabBar,
                     [tabBar, step] { stepTab(tabBar, step); });
}

} // namespace

void installTabSwitchKeys(QWidget* window, CVelmoraTabWidget* tabBar)
{
    QList<QKeySequence> next = QKeySequence::keyBindings(QKeySequence::NextChild);
    next.append(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    QList<QKeySequence> previous = QKeySequence::keyBindings(QKeySequence::PreviousChild);
    // On X11 a pressed Ctrl+Shift+Tab reaches the shortcuts as Ctrl+Shift+Tab or Ctrl+Backtab,
    // never as the binding's Ctrl+Shift+Backtab.
    const QKeySequence ctrlShiftTab(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
    if (!previous.contains(ctrlShiftTab))
        previous.append(ctrlShiftTab);
    previous.append(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    addSwitchKey(window, tabBar, next, 1);
    addSwitchKey(window, tabBar, previous, -1);
}

} // namespace NSTabCommon
