#include "hostkit/ReentrantHost.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

std::vector<const QWidget*>& closedWindows()
{
    static std::vector<const QWidget*> windows;
    return windows;
}

} // namespace

void waitInNestedLoop()
{
    QEventLoop loop;
    // Posted events arrive in order: the quit comes after everything posted before it.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
}

void closeWhileWaiting(QWidget* window)
{
    QPointer<QWidget> watched(window);
    if (!watched)
        return;
    QEventLoop loop;
    QObject::connect(watched, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Closed from inside the nested loop, as a click would be: its deferred delete then runs in
    // this loop, not only once the call into the host has returned.
    QTimer::singleShot(0, watched, [watched] { watched->close(); });
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
}

void closeAndDelete(QWidget* window)
{
    closedWindows().push_back(window);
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
