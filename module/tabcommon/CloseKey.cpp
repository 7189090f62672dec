#include "tabcommon/CloseKey.h"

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
        if (watched == watchedWindow && event->type() == QEvent::Show) {
            watchedWindow->removeEventFilter(this);
            if (watchedWindow->isWindow())
                addCloseKey();
        }
        return false;
    }

private:
    void addCloseKey()
    {
        // Parented to the window, which deletes it.
        auto* shortcut = new (std::nothrow) QShortcut(watchedWindow);
        if (!shortcut)
            return;
        // The context first: each of the two registers every key with the application again.
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setKeys(closeKeys());
        // A window that deletes itself on close does so later, not inside the signal.
        QObject::connect(shortcut, &QShortcut::activated, watchedWindow, &QWidget::close);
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
