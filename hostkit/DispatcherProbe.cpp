#include "hostkit/DispatcherProbe.h"

#include <algorithm>
#include <typeinfo>

#include <QCoreApplication>

#include <patcheditor/TMarshallEvent.h>

namespace {

// Posted to itself to deliver the copies held: it arrives on the loop's next turn.
QEvent::Type heldTurnType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

DispatcherProbe::DispatcherProbe() = default;
DispatcherProbe::~DispatcherProbe() = default;

bool DispatcherProbe::event(QEvent* event)
{
    if (event->type() == heldTurnType()) {
        deliverHeld();
        return true;
    }
    if (event->type() == TMarshallEvent::eventType() && delivery_ != Delivery::OnArrival &&
        hold(event))
        return true;
    return deliver(event);
}

bool DispatcherProbe::deliver(QEvent* event)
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

bool DispatcherProbe::hold(const QEvent* event)
{
    std::unique_ptr<QEvent> copy(event->clone());
    // QEvent's own clone() copies only the QEvent: a sliced copy could not be delivered.
    if (copy && typeid(*copy) != typeid(*event)) {
        ++copiesRefused_;
        return false;
    }
    // A null copy: the request's class says that it would carry nothing (its window has gone).
    if (copy)
        held_.push_back(std::move(copy));
    if (!turnPosted_) {
        turnPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(heldTurnType()));
    }
    return true;
}

void DispatcherProbe::deliverHeld()
{
    turnPosted_ = false;
    // Requests that arrive meanwhile (a host's nested loop) wait for a turn of their own.
    std::vector<std::unique_ptr<QEvent>> due = std::move(held_);
    held_.clear();
    if (delivery_ == Delivery::NextTurnLastFirst)
        std::reverse(due.begin(), due.end());
    for (const std::unique_ptr<QEvent>& copy : due)
        deliver(copy.get());
}
