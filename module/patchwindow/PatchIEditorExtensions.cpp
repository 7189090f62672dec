#include "patchwindow/PatchIEditorExtensions.h"

#include <QString>

#include <patcheditor/EditorKinds.h>
#include <patcheditor/IHostFrame.h>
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
    : CTabDialog(editorKindCount, hostServices, parent, patchEditorWindowName, flags,
                 InitialColours{dialogGrey, pageGrey}),
      addOn(addOn)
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

IHostFrame* PatchIEditorExtensions::hostFrame()
{
    return attachedFrame;
}

// The operations of IEditorExtensions are ways in from the host: nothing escapes them, whether
// thrown by our code or by the host's own slots and frame that they reach.

HRESULT PatchIEditorExtensions::GetPrivateData(QVariant* out) noexcept
{
    if (!out)
        return E_FAIL;
    try {
        return getPrivateData(out);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT PatchIEditorExtensions::SetPrivateData(const QVariant* in) noexcept
{
    if (!in)
        return E_FAIL;
    // The tab change reaches the host's slots on tabChanged, which may throw or close the window.
    try {
        return setPrivateData(in);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT PatchIEditorExtensions::SetHostFrame(IHostFrame* frame) noexcept
{
    if (frame == hostFrame())
        return S_OK;
    attachedFrame = frame;
    // A window that has accepted a close calls nothing of the host's.
    if (closing())
        return S_OK;
    // The frame may close the window and turn the loop inside the call: nothing of the window is
    // touched afterwards. Its result is not used, and neither is its failure.
    try {
        if (IHostFrame* attached = hostFrame())
            attached->EditorWindowAttached(this, 0);
    } catch (...) {
    }
    return S_OK;
}

HRESULT PatchIEditorExtensions::GetAddOn(void** out) noexcept
{
    if (!out)
        return E_FAIL;
    *out = addOn;
    return addOn ? S_OK : E_FAIL;
}
