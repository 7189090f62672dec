/*
 * Requests are posted through the one gate that acceptShowPageRequests opens; the callback does
 * not ask it again, but goes by the action's window pointer.
 */
#include "tabcommon/ShowPageAction.h"

#include "tabcommon/CTabDialog.h"

namespace NSTabCommon {

using Gate = page_request::ExitGate<CTabDialog>;

void acceptShowPageRequests()
{
    Gate::open();
}

bool showPageRequestsPass() noexcept
{
    return Gate::isOpen();
}

bool postShowPageRequest(CTabDialog* dialog, int page, std::uint64_t choice) noexcept
{
    return Gate::post(dialog, showPageCallback, page, choice);
}

void showPageCallback(QObject* object, int number)
{
    if (number < 0)
        return;
    const ShowPageAction* action = page_request::carrierOf<CTabDialog>(object);
    // Read once into a local, so the null test and the call use the same pointer.
    if (CTabDialog* dialog = action ? action->window.data() : nullptr)
        dialog->carryOut(number, action->choice);
}

} // namespace NSTabCommon
