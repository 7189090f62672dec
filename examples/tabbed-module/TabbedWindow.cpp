#include "TabbedWindow.h"

#include <iterator>

#include "TabbedIds.h"

namespace {

const char* const tabTitles[] = {"MIXER", "ROUTING", "METERS"};
static_assert(std::size(tabTitles) == std::size(TabbedPageClassIds), "a title per page");

const QColor frameGrey(90, 90, 96);
const QColor pageGrey(40, 40, 44);

} // namespace

TabbedWindow::TabbedWindow(IGenericEditorPluginInterface* addOn, IComponentHost* host)
    : EditorTabWindow(addOn, host, std::size(tabTitles), "Tabbed Example", nullptr, {},
                      InitialColours{frameGrey, pageGrey})
{
    for (std::size_t page = 0; page < std::size(tabTitles); ++page)
        addPage(TabbedPageClassIds[page], QString::fromLatin1(tabTitles[page]));
    // The tab bar's light titles on the dark frame; the tabs not current in a grey that reads.
    setDisabledFontColour(QColor(160, 160, 160));
    setBGColour(frameGrey);
}
