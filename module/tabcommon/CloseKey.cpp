#include "tabcommon/CloseKey.h"

#include <memory>
#include <new>

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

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

// Makes the Close key on the window's first show; a window that is never shown needs none.
class CloseKeyOnShow : public QObject {
public:
    explicit CloseKeyOnShow(QWidget* window) : QObject(window), watchedWindow(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == watchedWindow && event->type() == QEvent::Show)
            makeCloseKey();
        return false;
    }

private:
    // A show whose allocation fails leaves the filter in place, and the key is made on a later
    // show; nothing thrown here goes on into the host's show().
    void makeCloseKey()
    {
        try {
            if (watchedWindow->isWindow()) {
                auto shortcut = std::make_unique<QShortcut>(watchedWindow);
                // The context first: each of the two registers every key with the application
                // again.
                shortcut->setContext(Qt::WindowShortcut);
                shortcut->setKeys(closeKeys());
                // A window that deletes itself on close does so later, not inside the signal.
                QObject::connect(shortcut.get(), &QShortcut::activated, watchedWindow,
                                 &QWidget::close);
                // Owned by the window from here.
                shortcut.release();
            }
            watchedWindow->removeEventFilter(this);
        } catch (...) {
        }
    }

    QWidget* watchedWindow;
};

} // namespace

void installCloseKey(QWidget* window)
{
    // Owned by the window, like the shortcut it makes.
    new (std::nothrow) CloseKeyOnShow(window);
}

} // namespace NSTabCommon
