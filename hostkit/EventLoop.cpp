/*
 * Deferred deletes are sent explicitly in each round because processEvents alone leaves them
 * pending.
 */
#include "hostkit/EventLoop.h"

#include <QCoreApplication>
#include <QEvent>

void settleEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
