#include "tabcommon/PendingShortcuts.h"

#include <QWidget>

namespace NSTabCommon {

QShortcut& PendingShortcuts::add(QWidget* window, Qt::ShortcutContext context,
                                 const QList<QKeySequence>& keys)
{
    held.push_back(std::make_unique<QShortcut>(window));
    QShortcut& shortcut = *held.back();
    // The context first: each of the two registers every key with the application again.
    shortcut.setContext(context);
    shortcut.setKeys(keys);
    return shortcut;
}

void PendingShortcuts::keepAll() noexcept
{
    // Each is the window's child already.
    for (std::unique_ptr<QShortcut>& shortcut : held)
        shortcut.release();
    held.clear();
}

} // namespace NSTabCommon
