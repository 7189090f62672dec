#include "tabcommon/TabSwitchKeys.h"

#include <QKeySequence>
#include <QShortcut>

#include "tabcommon/PendingShortcuts.h"
#include <patcheditor/CVelmoraTabWidget.h>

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

// A shortcut on `window` that moves `tabBar` `step` tabs on, held in `pending`.
void addSwitchKey(PendingShortcuts& pending, QWidget* window, CVelmoraTabWidget* tabBar,
                  const QList<QKeySequence>& keys, int step)
{
    // Active while the focus is anywhere in the window, not in the rest of a host window the
    // dialog may be part of.
    QShortcut& shortcut = pending.add(window, Qt::WidgetWithChildrenShortcut, keys);
    // The bar as context: the connection goes with it. Run from Qt's key delivery, so nothing
    // thrown by the tab change (a host's slot on tabChanged) goes further than here.
    QObject::connect(&shortcut, &QShortcut::activated, tabBar, [tabBar, step] {
        try {
            stepTab(tabBar, step);
        } catch (...) {
        }
    });
}

// The platform's bindings do not change while the application runs: asked for once.
const QList<QKeySequence>& nextKeys()
{
    static const QList<QKeySequence> keys = [] {
        QList<QKeySequence> next = QKeySequence::keyBindings(QKeySequence::NextChild);
        next.append(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
        return next;
    }();
    return keys;
}

const QList<QKeySequence>& previousKeys()
{
    static const QList<QKeySequence> keys = [] {
        QList<QKeySequence> previous = QKeySequence::keyBindings(QKeySequence::PreviousChild);
        // On X11 a pressed Ctrl+Shift+Tab reaches the shortcuts as Ctrl+Shift+Tab or
        // Ctrl+Backtab, never as the binding's Ctrl+Shift+Backtab.
        const QKeySequence ctrlShiftTab(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
        if (!previous.contains(ctrlShiftTab))
            previous.append(ctrlShiftTab);
        previous.append(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
        return previous;
    }();
    return keys;
}

} // namespace

void addTabSwitchKeys(PendingShortcuts& pending, QWidget* window, CVelmoraTabWidget* tabBar)
{
    addSwitchKey(pending, window, tabBar, nextKeys(), 1);
    addSwitchKey(pending, window, tabBar, previousKeys(), -1);
}

} // namespace NSTabCommon
