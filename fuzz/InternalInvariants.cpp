/*
 * Checks every window passed in by comparing two accounts of its pages: the dialog's own records,
 * page stack and tab bar, read through CTabDialogPeer, and the widget tree, read through
 * placeholderOf and contentOf. The first difference is named on stderr and aborts the process, so
 * a normal return means none was found.
 */
#include "fuzz/InternalInvariants.h"
#include "tabcommon/CTabDialogPeer.h"

#include <cstdio>
#include <cstdlib>

#include "hostkit/EditorWindowParts.h"
#include "tabcommon/CTabDialog.h"
#include "tabcommon/PageStack.h"
#include <patcheditor/CVelmoraTabWidget.h>

namespace {

void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "internal invariant broken: %s\n", what);
    std::abort();
}

} // namespace

void checkInternalInvariants(const std::vector<QWidget*>& windows)
{
    for (const QWidget* widget : windows) {
        // The cast gives null for a null pointer or any other widget class, so this check must
        // precede the peer, which dereferences the dialog.
        const auto* dialog = qobject_cast<const NSTabCommon::CTabDialog*>(widget);
        require(dialog, "an editor window is not a tab dialog");
        require(CTabDialogPeer(*dialog).registeredPageCount() == editorPageCount, "pages missing");
        require(CTabDialogPeer(*dialog).pages()->frontId() ==
                    CTabDialogPeer(*dialog).tabBar()->tabId(),
                "the page stack's front page is not the current tab");
        for (int page = 0; page < editorPageCount; ++page) {
            require(placeholderOf(dialog, page) == CTabDialogPeer(*dialog).pageInfo(page)->page,
                    "the placeholder found by name is not the page record's");
            require((contentOf(dialog, page) != nullptr) ==
                        CTabDialogPeer(*dialog).pageInfo(page)->created,
                    "a placeholder's content and its record's filled flag differ");
        }
    }
}
