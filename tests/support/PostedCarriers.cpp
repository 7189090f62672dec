#include "tests/support/PostedCarriers.h"

#include <atomic>

#include <QObject>

#include <patcheditor/TMarshallEvent.h>

namespace {

std::atomic<int> postedCount{0};
std::atomic<int> aliveCount{0};

} // namespace

namespace PostedCarriers {

int posted()
{
    return postedCount.load();
}

int alive()
{
    return aliveCount.load();
}

void notePosted(const QEvent* event)
{
    if (event->type() != TMarshallEvent::eventType())
        return;
    QObject* target = static_cast<const TMarshallEvent*>(event)->target();
    if (!target)
        return;
    ++postedCount;
    ++aliveCount;
    // Connected before the event is queued: until then no other thread can reach the target.
    QObject::connect(target, &QObject::destroyed, [] { --aliveCount; });
}

} // namespace PostedCarriers
