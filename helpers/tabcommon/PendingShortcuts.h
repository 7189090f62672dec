#pragma once

#include <memory>
#include <vector>

#include <QKeySequence>
#include <QList>
#include <QShortcut>

class QWidget;

namespace NSTabCommon {

// Shortcuts made for a window and held until every one of them is made: the window takes them
// all (keepAll) or, when making one throws, none, since this deletes what it still holds.
class PendingShortcuts {
public:
    // A shortcut on `window` for `keys`, active in `context`, held here until keepAll(). Throws
    // when Qt cannot make it.
    QShortcut& add(QWidget* window, Qt::ShortcutContext context, const QList<QKeySequence>& keys);
    // Leaves every shortcut to its window, which deletes it with itself.
    void keepAll() noexcept;

private:
    std::vector<std::unique_ptr<QShortcut>> held;
};

} // namespace NSTabCommon
