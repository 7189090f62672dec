#pragma once

#include <memory>

#include "TabbedWindow.h"
#include "addonbase/EditorAddOn.h"

// The add-on the host gets from ardo5_factory: three kinds from one catalogue table, each opening
// its page of a TabbedWindow. Identity, reference count, descriptors and the window services are
// the helpers'.
class TabbedAddOn final : public editor_helpers::EditorAddOn<TabbedAddOn, TabbedWindow> {
public:
    static const editor_helpers::Catalogue& catalogue();
    std::unique_ptr<TabbedWindow> makeWindow(std::int32_t kind);
};
