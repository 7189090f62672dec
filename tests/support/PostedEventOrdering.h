#pragma once

#include <QObject>

// Lets ThreadSanitizer see the ordering that the toolkit's posted-event queue guarantees: what a
// thread wrote before QCoreApplication::postEvent happens before the thread that handles the event
// reads it. The toolkit is not instrumented and its queue's lock is invisible to the sanitizer,
// which otherwise reports every request posted from another thread as a race. A test holds one of
// these while threads post; the program links `postedeventordering`, whose postEvent also notes
// each request carrier (PostedCarriers.h). Outside thread-sanitizer builds it does nothing.
class PostedEventOrdering final : public QObject {
public:
    // Construct and destroy on the GUI thread.
    PostedEventOrdering();
    ~PostedEventOrdering() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
