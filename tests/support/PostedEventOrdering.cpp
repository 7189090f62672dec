#include "tests/support/PostedEventOrdering.h"

#include <dlfcn.h>

#include <QCoreApplication>

#include "tests/support/PostedCarriers.h"

#if defined(__SANITIZE_THREAD__)
#define POSTED_EVENT_ORDERING 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define POSTED_EVENT_ORDERING 1
#endif
#endif

#ifdef POSTED_EVENT_ORDERING
#include <sanitizer/tsan_interface.h>
#endif

// Stands in front of the toolkit's postEvent for every caller outside the toolkit (the program
// exports it, so the modules it loads bind to it too): the carrier is noted, the event released to
// the thread that will acquire it on delivery, then handed on to the toolkit.
void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    using PostEvent = void (*)(QObject*, QEvent*, int);
    static const auto toolkitPostEvent = reinterpret_cast<PostEvent>(
        dlsym(RTLD_NEXT, "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi"));
    if (event)
        PostedCarriers::notePosted(event);
#ifdef POSTED_EVENT_ORDERING
    __tsan_release(event);
#endif
    toolkitPostEvent(receiver, event, priority);
}

PostedEventOrdering::PostedEventOrdering()
{
#ifdef POSTED_EVENT_ORDERING
    QCoreApplication::instance()->installEventFilter(this);
#endif
}

PostedEventOrdering::~PostedEventOrdering() = default;

// Application filters see every event of the GUI thread before its receiver does.
bool PostedEventOrdering::eventFilter(QObject*, QEvent* event)
{
#ifdef POSTED_EVENT_ORDERING
    __tsan_acquire(event);
#else
    (void)event;
#endif
    return false;
}
