#include "tabcommon/TabSwitchKeys.h"

#include <memory>
#include <new>

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>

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

// A shortcut on `window` that moves `tabBar` `step` tabs on. Throws when Qt cannot make it; the
// caller deletes what it returned before.
std::unique_ptr<QShortcut> makeSwitchKey(QWidget* window, CVelmoraTabWidget* tabBar,
                                         const QList<QKeySequence>& keys, int step)
{
    // Active while the focus is anywhere in the window, not in the rest of a host window the
    // dialog may be part of.
    auto shortcut = std::make_unique<QShortcut>(window);
    // The context first: each of the two registers every key with the application again.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    shortcut->setKeys(keys);
    // The bar as context: the connection goes with it. Run from Qt's key delivery, so nothing
    // thrown by the tab change (a host's slot on tabChanged) goes further than here.
    QObject::connect(shortcut.get(), &QShortcut::activated, tabBar, [tabBar, step] {
        try {
            stepTab(tabBar, step);
        } catch (...) {
        }
    });
    return shortcut;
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

// Makes the window's two shortcuts when it is first shown: a window that is never shown needs
// none, and shortcuts made with the window would cost every construction about a tenth more.
class SwitchKeysOnShow : public QObject {
public:
    SwitchKeysOnShow(QWidget* window, CVelmoraTabWidget* tabBar)
        : QObject(window), watchedWindow(window), switchedBar(tabBar)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == watchedWindow && event->type() == QEvent::Show)
            makeKeys();
        return false;
    }

private:
    // Both keys or neither: a show whose allocation fails leaves the filter in place, and the keys
    // are made on a later show. Nothing thrown here goes on into the host's show().
    void makeKeys()
    {
        try {
            auto next = makeSwitchKey(watchedWindow, switchedBar, nextKeys(), 1);
            auto previous = makeSwitchKey(watchedWindow, switchedBar, previousKeys(), -1);
            // The window owns them from here; made once, or a second show would make the keys
            // ambiguous.
            next.release();
            previous.release();
            watchedWindow->removeEventFilter(this);
        } catch (...) {
        }
    }

    QWidget* watchedWindow;
    CVelmoraTabWidget* switchedBar;
};

} // namespace

void installTabSwitchKeys(QWidget* window, CVelmoraTabWidget* tabBar)
{
    // Owned by the window, like the shortcuts it makes.
    new (std::nothrow) SwitchKeysOnShow(window, tabBar);
}

} // namespace NSTabCommon
