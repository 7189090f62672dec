#include "tabcommon/ShowPageAction.h"

#include <memory>
#include <mutex>
#include <new>

#include <QCoreApplication>

#include "tabcommon/CTabDialog.h"
#include <patcheditor/CAppServer.h>
#include <patcheditor/TMarshallEvent.h>

namespace NSTabCommon {

namespace {

std::mutex aliveLock;
ShowPageAction* firstAlive = nullptr;
// Whether the application will delete the carriers left when it goes. Its post-routines run
// once, so the next carrier after them arranges it again.
bool deletionAtExitArranged = false;

} // namespace

ShowPageAction::ShowPageAction(CTabDialog* target)
{
    {
        const std::lock_guard<std::mutex> lock(aliveLock);
        if (!deletionAtExitArranged) {
            qAddPostRoutine(&ShowPageAction::deleteAllAlive);
            deletionAtExitArranged = true;
        }
        nextAlive = firstAlive;
        if (firstAlive)
            firstAlive->previousAlive = this;
        firstAlive = this;
    }
    try {
        dialog = target;
    } catch (...) {
        dialog.clear();
    }
}

ShowPageAction::~ShowPageAction()
{
    const std::lock_guard<std::mutex> lock(aliveLock);
    if (previousAlive)
        previousAlive->nextAlive = nextAlive;
    else if (firstAlive == this)
        firstAlive = nextAlive;
    if (nextAlive)
        nextAlive->previousAlive = previousAlive;
}

void ShowPageAction::deleteAllAlive()
{
    for (;;) {
        ShowPageAction* carrier = nullptr;
        {
            const std::lock_guard<std::mutex> lock(aliveLock);
            carrier = firstAlive;
            if (!carrier) {
                deletionAtExitArranged = false;
                return;
            }
        }
        // Its destructor takes it off the list.
        delete carrier;
    }
}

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

    std::unique_ptr<TMarshallEvent> event(new (std::nothrow)
                                              TMarshallEvent(action.get(), showPageCallback, page));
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
        dialog->showPageNow(number);
    // The dispatcher belongs to the host: nothing may escape into it.
    try {
        action->deleteLater();
    } catch (...) {
    }
}

} // namespace NSTabCommon
