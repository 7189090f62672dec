#include "tabcommon/ShowPageAction.h"

#include <memory>
#include <new>

#include <QCoreApplication>

#include <patcheditor/CAppServer.h>
#include <patcheditor/TMarshallEvent.h>
#include "tabcommon/CTabDialog.h"

namespace NSTabCommon {

ShowPageAction::ShowPageAction(CTabDialog* target)
{
    try {
        dialog = target;
    } catch (...) {
        dialog.clear();
    }
}

ShowPageAction::~ShowPageAction() = default;

void postShowPageRequest(CTabDialog* dialog, int page)
{
    QObject* dispatcher = CAppServer::s_marshallDispatcher;
    if (!dispatcher)
        return;

    std::unique_ptr<ShowPageAction> action(new (std::nothrow) ShowPageAction(dialog));
    // deleteLater runs in the action's own thread; a request made on a thread without an event
    // loop must be deleted by the dialog's.
    if (action && action->thread() != dialog->thread())
        action->moveToThread(dialog->thread());

    std::unique_ptr<TMarshallEvent> event(
        new (std::nothrow) TMarshallEvent(action.get(), showPageCallback, page));
    if (!event)
        return;
    action.release();
    QCoreApplication::postEvent(dispatcher, event.release());
}

void showPageCallback(QObject* object, int number)
{
    if (number < 0)
        return;
    auto* action = dynamic_cast<ShowPageAction*>(object);
    if (!action)
        return;
    if (CTabDialog* dialog = action->dialog)
        dialog->showPage(~number);
    // The dispatcher belongs to the host: nothing may escape into it.
    try {
        action->deleteLater();
    } catch (...) {
    }
}

} // namespace NSTabCommon
