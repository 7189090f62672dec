/*
 * Examines each marshalled event before the base class handles it, so that a target destroyed
 * during the handling is still counted through its destroyed signal.
 */
#include "hostkit/DispatcherProbe.h"

#include <patcheditor/TMarshallEvent.h>

DispatcherProbe::DispatcherProbe() = default;
DispatcherProbe::~DispatcherProbe() = default;

bool DispatcherProbe::event(QEvent* event)
{
    if (event->type() == TMarshallEvent::eventType()) {
        ++delivered_;
        if (QObject* target = static_cast<TMarshallEvent*>(event)->target())
            connect(target, &QObject::destroyed, this, [this] { ++targetsFreed_; });
        else
            ++nullTargets_;
    }
    return CAppServer::event(event);
}
