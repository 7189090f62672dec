#pragma once

#include "tabcommon/EditorTabWindow.h"

// The module's window: three pages on the host's tab bar. Everything else it does (pages made on
// their first visit, requests over the dispatcher, the choice made last, a closed window running
// nothing, the private data, the keys, what assistive technology reads) is the helpers'.
class TabbedWindow : public NSTabCommon::EditorTabWindow {
    Q_OBJECT
    Q_INTERFACES(IEditorExtensions)

public:
    TabbedWindow(IGenericEditorPluginInterface* addOn, IComponentHost* host);
};
