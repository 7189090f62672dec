#include "tabcommon/CloseKey.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "tabcommon/PendingShortcuts.h"

namespace NSTabCommon {

namespace {

// The platform's bindings do not change while the application runs: asked for once.
const QList<QKeySequence>& closeKeys()
{
    static const QList<QKeySequence> keys = [] {
        QList<QKeySequence> close = QKeySequence::keyBindings(QKeySequence::Close);
        // Ctrl+F4 closes a document window on every desktop, though not every platform binds it.
        const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
        if (!close.contains(ctrlF4))
            close.append(ctrlF4);
        return close;
    }();
    return keys;
}

} // namespace

QShortcut& addCloseKey(PendingShortcuts& pending, QWidget* window)
{
    // Active while the window is the active one, from any widget inside it: two editor windows
    // each close only themselves.
    QShortcut& shortcut = pending.add(window, Qt::WindowShortcut, closeKeys());
    // A window that deletes itself on close does so later, not inside the signal. Run from Qt's
    // key delivery, so nothing thrown on the way (a host's filter on the close) goes further.
    QObject::connect(&shortcut, &QShortcut::activated, window, [window] {
        try {
            window->close();
        } catch (...) {
        }
    });
    return shortcut;
}

} // namespace NSTabCommon
