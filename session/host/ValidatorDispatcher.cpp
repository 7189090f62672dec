/*
 * Counts events of the marshalling type, then hands every event to CAppServer.
 */
#include "ValidatorDispatcher.h"

#include <patcheditor/TMarshallEvent.h>

bool ValidatorDispatcher::event(QEvent* event)
{
    if (event->type() == TMarshallEvent::eventType())
        ++delivered_;
    return CAppServer::event(event);
}
