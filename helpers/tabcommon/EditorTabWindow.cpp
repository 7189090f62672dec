#include "tabcommon/EditorTabWindow.h"

#include <patcheditor/IHostFrame.h>

namespace NSTabCommon {

EditorTabWindow::EditorTabWindow(IGenericEditorPluginInterface* addOn, IComponentHost* hostServices,
                                 std::uint8_t pageCount, const char* name, QWidget* parent,
                                 Qt::WindowFlags flags, const InitialColours& colours)
    : CTabDialog(pageCount, hostServices, parent, name, flags, colours), addOn(addOn)
{
}

EditorTabWindow::~EditorTabWindow() = default;

IHostFrame* EditorTabWindow::hostFrame()
{
    return attachedFrame;
}

HRESULT EditorTabWindow::GetPrivateData(QVariant* out) noexcept
{
    if (!out)
        return E_FAIL;
    try {
        return getPrivateData(out);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT EditorTabWindow::SetPrivateData(const QVariant* in) noexcept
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

HRESULT EditorTabWindow::SetHostFrame(IHostFrame* frame) noexcept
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

HRESULT EditorTabWindow::GetAddOn(void** out) noexcept
{
    if (!out)
        return E_FAIL;
    *out = addOn;
    return addOn ? S_OK : E_FAIL;
}

} // namespace NSTabCommon
