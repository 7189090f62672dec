#pragma once

// Watches the carriers of marshalled requests: every TMarshallEvent with a target that anyone in
// this program posts with QCoreApplication::postEvent, the modules it loaded included. A program
// that links `postedeventordering` has its postEvent go through here (see PostedEventOrdering.h).
// Counts are kept for the whole program, from any thread.
class QEvent;

namespace PostedCarriers {

// The carriers posted so far.
int posted();
// Of those, the ones whose QObject::destroyed has not come yet.
int alive();

// [the posting thread, before the toolkit takes the event] Counts `event` when it is a
// TMarshallEvent with a target, and watches that target's destruction.
void notePosted(const QEvent* event);

} // namespace PostedCarriers
