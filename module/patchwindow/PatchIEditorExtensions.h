#pragma once

#include "tabcommon/CTabDialog.h"
#include <patcheditor/IEditorExtensions.h>

class IComponentHost;
class IGenericEditorPluginInterface;
class IHostFrame;

// The patch editor window: a six-page tab dialog, one page per editor kind, and the
// IEditorExtensions part that the host uses to save and restore the current tab, attach its frame
// and reach the add-on. Neither the frame nor the add-on is reference-counted.
class PatchIEditorExtensions : public NSTabCommon::CTabDialog, public IEditorExtensions {
    Q_OBJECT
    Q_INTERFACES(IEditorExtensions)

public:
    PatchIEditorExtensions(IGenericEditorPluginInterface* addOn, IComponentHost* hostServices,
                           QWidget* parent, Qt::WindowFlags flags);
    ~PatchIEditorExtensions() override;

    virtual IHostFrame* hostFrame();
    // Whether `candidate` is the add-on that made this window. Any thread.
    bool madeBy(const IGenericEditorPluginInterface* candidate) const { return addOn == candidate; }

    HRESULT GetPrivateData(QVariant* out) noexcept override;
    HRESULT SetPrivateData(const QVariant* in) noexcept override;
    HRESULT SetHostFrame(IHostFrame* frame) noexcept override;
    HRESULT GetAddOn(void** out) noexcept override;

private:
    IHostFrame* attachedFrame = nullptr;
    IGenericEditorPluginInterface* const addOn;
};
