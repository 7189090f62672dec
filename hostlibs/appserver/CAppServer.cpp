/*
 * Runs marshalled calls: the first server constructed becomes the shared dispatcher, and a
 * server's event handler calls the function that a request carries.
 */
#include <patcheditor/CAppServer.h>

#include <patcheditor/TMarshallEvent.h>

QObject* CAppServer::s_marshallDispatcher = nullptr;

CAppServer::CAppServer(QObject* parent) : QObject(parent)
{
    if (!s_marshallDispatcher)
        s_marshallDispatcher = this;
}

CAppServer::~CAppServer()
{
    // When the dispatcher goes, a surviving server does not take over; the next one constructed
    // does.
    if (s_marshallDispatcher == this)
        s_marshallDispatcher = nullptr;
}

bool CAppServer::event(QEvent* event)
{
    if (event->type() != TMarshallEvent::eventType())
        return QObject::event(event);
    const auto* request = static_cast<TMarshallEvent*>(event);
    if (request->function())
        request->function()(request->target(), request->number());
    return true;
}
