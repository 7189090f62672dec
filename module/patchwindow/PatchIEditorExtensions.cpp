#include "patchwindow/PatchIEditorExtensions.h"

#include <QString>

#include <patcheditor/EditorKinds.h>
#include <patcheditor/ObjectNames.h>

namespace {

constexpr int windowWidth = 860;
constexpr int windowHeight = 594;
const QColor dialogGrey(102, 102, 102);
const QColor pageGrey(51, 51, 51);

// One page per editor kind, and the page count is the tab dialog's 8-bit one.
static_assert(editorKindCount > 0 && editorKindCount <= 255, "a page per kind");

} // namespace

PatchIEditorExtensions::PatchIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                               IComponentHost* hostServices, QWidget* parent,
                                               Qt::WindowFlags flags)
    : EditorTabWindow(addOn, hostServices, editorKindCount, patchEditorWindowName, parent, flags,
                      InitialColours{dialogGrey, pageGrey})
{
    for (const EditorKindInfo& kind : editorKinds)
        addPage(kind.pageClassId, QString::fromLatin1(kind.tabTitle));
    setGeometry(0, 0, windowWidth, windowHeight);
    setMinimumDialogSize(windowWidth, windowHeight);
    setDisabledFontColour(dialogGrey);
    setDisabledTabColour(QColor(0, 0, 0));
    // The frame was built in these colours: what remains of the two calls is the tab bar's tab
    // background.
    setPageColour(pageGrey, false);
    setBGColour(dialogGrey);
}

PatchIEditorExtensions::~PatchIEditorExtensions() = default;
