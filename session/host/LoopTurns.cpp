/*
 * Turns the event loop and gets rid of windows for a host, with a process-wide list of addresses
 * that closeAndDelete extends and closedByHost searches.
 */
#include "LoopTurns.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

std::vector<const QWidget*>& closedWindows()
{
    static std::vector<const QWidget*> windows;
    return windows;
}

} // namespace

void turnLoop(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void closeAndDelete(QWidget* window)
{
    closedWindows().push_back(window);
    // Turns null if closing or the deferred delete destroys the window, so that the final delete
    // then does nothing.
    QPointer<QWidget> guard(window);
    window->close();
    if (guard)
        QCoreApplication::sendPostedEvents(guard, QEvent::DeferredDelete);
    delete guard.data();
}

bool closedByHost(const QWidget* window)
{
    const std::vector<const QWidget*>& windows = closedWindows();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}
