/*
 * Packs a function, its target and a number into a Qt event.
 */
#include <patcheditor/TMarshallEvent.h>

TMarshallEvent::TMarshallEvent(QObject* target, Function fn, int n)
    : QEvent(eventType()), target_(target), fn_(fn), n_(n)
{
}

TMarshallEvent::~TMarshallEvent() = default;

QEvent::Type TMarshallEvent::eventType()
{
    // Registered once, since each registerEventType call reserves a new number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
