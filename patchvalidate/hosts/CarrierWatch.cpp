/*
 * Counts the TMarshallEvents posted with a target, and how many of these still have their target
 * alive. Its own QCoreApplication::postEvent does the counting, then hands the call to the next
 * definition, found by dlsym. The counters are atomic because any thread may post.
 */
#include "patchvalidate/hosts/CarrierWatch.h"

#include <dlfcn.h>

#include <atomic>

#include <QCoreApplication>

#include <patcheditor/TMarshallEvent.h>

namespace {

std::atomic<int> postedCount{0};
std::atomic<int> aliveCount{0};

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

} // namespace

void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    using PostEvent = void (*)(QObject*, QEvent*, int);
    static const auto toolkitPostEvent = reinterpret_cast<PostEvent>(
        dlsym(RTLD_NEXT, "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi"));
    // Once posted, the event belongs to the queue and may be deleted, so it is read first.
    if (event)
        notePosted(event);
    toolkitPostEvent(receiver, event, priority);
}

namespace CarrierWatch {

int posted()
{
    return postedCount.load();
}

int alive()
{
    return aliveCount.load();
}

} // namespace CarrierWatch
