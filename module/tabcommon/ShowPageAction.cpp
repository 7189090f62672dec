/*
 * Binds the page request gate to CTabDialog: a posted request comes back through showPageCallback,
 * which has the dialog show the page.
 */
#include "tabcommon/ShowPageAction.h"

#include "tabcommon/CTabDialog.h"

namespace NSTabCommon {

using Gate = page_request::ExitGate<CTabDialog>;

void acceptShowPageRequests()
{
    Gate::open();
}

void postShowPageRequest(CTabDialog* dialog, int page) noexcept
{
    Gate::post(dialog, showPageCallback, page);
}

void showPageCallback(QObject* object, int number)
{
    // Tested before the object is looked at; page 0 passes.
    if (number < 0)
        return;
    if (CTabDialog* dialog = page_request::windowOf<CTabDialog>(object))
        dialog->showPageNow(number);
}

} // namespace NSTabCommon
