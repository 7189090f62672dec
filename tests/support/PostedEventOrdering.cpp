#include "tests/support/PostedEventOrdering.h"

#include <QCoreApplication>

#if defined(__SANITIZE_THREAD__)
#define POSTED_EVENT_ORDERING 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define POSTED_EVENT_ORDERING 1
#endif
#endif

#ifdef POSTED_EVENT_ORDERING
#include <dlfcn.h>

#include <sanitizer/tsan_interface.h>

// Stands in front of the toolkit's postEvent for every caller outside the toolkit (the program
// exports it, so the modules it loads bind to it too): the event is released to the thread that
// will acquire it on delivery, then handed on to the toolkit.
void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    using PostEvent = void (*)(QObject*, QEvent*, int);
    static const auto toolkitPostEvent = reinterpret_cast<PostEvent>(
        dlsym(RTLD_NEXT, "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi"));
    __tsan_release(event);
    toolkitPostEvent(receiver, event, priority);
}
#endif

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
