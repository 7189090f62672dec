#include "tabcommon/TabSwitchKeys.h"

#include <new>

#include <QKeySequence>
#include <QPointer>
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

void addSwitchKey(QWidget* window, CVelmoraTabWidget* tabBar, QKeySequence::StandardKey standard,
                  const QKeySequence& page, int step)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    keys.append(page);
    // Parented to the window, which deletes it; active while the focus is anywhere in the window,
    // not in the rest of a host window the dialog may be part of.
    auto* shortcut = new (std::nothrow) QShortcut(window);
    if (!shortcut)
        return;
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, tabBar,
                     [bar = QPointer<CVelmoraTabWidget>(tabBar), step] {
                         if (bar)
                             stepTab(bar, step);
                     });
}

} // namespace

void installTabSwitchKeys(QWidget* window, CVelmoraTabWidget* tabBar)
{
    addSwitchKey(window, tabBar, QKeySequence::NextChild, QKeySequence(Qt::CTRL | Qt::Key_PageDown),
                 1);
    addSwitchKey(window, tabBar, QKeySequence::PreviousChild,
                 QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

} // namespace NSTabCommon
