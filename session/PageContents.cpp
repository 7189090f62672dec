/*
 * Compares the contents a component host made for one window with the pages that window has shown.
 * contentsOfPagesShown starts with contentsOnePerPage and goes on to count only when that finds
 * nothing; either answers with the first breach it meets.
 */
#include "session/PageContents.h"

#include <QWidget>

#include "hostkit/RecordingComponentHost.h"
#include "session/ModuleCatalogue.h"
#include <patcheditor/EditorKinds.h>

namespace {

std::string described(const std::set<int>& shown, int held)
{
    std::string pages;
    for (int page : shown)
        pages += (pages.empty() ? "" : ", ") + std::to_string(page);
    return "pages shown: " + (pages.empty() ? std::string("none") : pages) +
           "; contents held: " + std::to_string(held);
}

} // namespace

std::string contentsOnePerPage(const RecordingComponentHost& host, const QWidget* window,
                               const ModuleCatalogue& catalogue)
{
    const std::string breach = "a page of one window holds more than one content";
    std::set<const QWidget*> placeholders;
    for (const RecordingComponentHost::Content& content : host.contents()) {
        // Contents whose widget is gone, that sit in another window or that have no placeholder
        // are passed over; insert reports false for a placeholder already seen.
        if (content.widget && content.widget->window() == window && content.placeholder &&
            !placeholders.insert(content.placeholder).second)
            return breach;
    }
    if (catalogue.patchEditor) {
        for (const EditorKindInfo& row : editorKinds) {
            if (host.liveWidgets(window, row.pageClassId) > 1)
                return breach;
        }
    }
    return {};
}

std::string contentsOfPagesShown(const RecordingComponentHost& host, const QWidget* window,
                                 const std::set<int>& shown, const ModuleCatalogue& catalogue)
{
    // Must come first: with pages 0 and 1 shown, two contents in page 0's placeholder and none for
    // page 1 also make a total of 2, which the comparison of totals below would accept.
    std::string breach = contentsOnePerPage(host, window, catalogue);
    if (!breach.empty())
        return breach;
    if (catalogue.patchEditor) {
        for (int page : shown) {
            // The page is used as an index unchecked, so shown may hold only row numbers of
            // editorKinds.
            if (host.liveWidgets(window, editorKinds[page].pageClassId) != 1)
                return "the page shown, " + std::to_string(page) + ", has no content";
        }
    }
    const int held = host.liveWidgets(window);
    if (held < int(shown.size()))
        return "a page shown has no content (" + described(shown, held) + ")";
    if (held > int(shown.size()))
        return "content was made for a page not shown (" + described(shown, held) + ")";
    return {};
}
