#pragma once

#include "tabcommon/EditorTabWindow.h"

class IComponentHost;
class IGenericEditorPluginInterface;

// The patch editor window: a six-page editor tab window, one page per editor kind, whose
// IEditorExtensions part the host uses to save and restore the current tab, attach its frame and
// reach the add-on.
class PatchIEditorExtensions : public NSTabCommon::EditorTabWindow {
    Q_OBJECT
    Q_INTERFACES(IEditorExtensions)

public:
    PatchIEditorExtensions(IGenericEditorPluginInterface* addOn, IComponentHost* hostServices,
                           QWidget* parent, Qt::WindowFlags flags);
    ~PatchIEditorExtensions() override;
};
