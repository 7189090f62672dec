/*
 * Counts events of TMarshallEvent's type, then passes every event to CAppServer.
 */
#include "ValidatorDispatcher.h"

#include "hostapi/TMarshallEvent.h"

bool ValidatorDispatcher::event(QEvent* event)
{
    if (event->type() == TMarshallEvent::eventType())
        ++delivered_;
    return CAppServer::event(event);
}
