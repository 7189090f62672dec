#pragma once

#include <cstdint>
#include <memory>

#include "addon/EditorCatalogue.h"
#include "addonbase/EditorAddOn.h"
#include "patchwindow/PatchIEditorExtensions.h"

// The object the host receives from ardo5_factory: identity and lifetime (interface query,
// reference count), the editor catalogue of the six patch editor kinds and the editor window
// services, as every add-on built on EditorAddOn has them. It keeps the host's services object
// without counting a reference on it and hands it to every window it makes.
class PatchAddOn final : public editor_helpers::EditorAddOn<PatchAddOn, PatchIEditorExtensions> {
public:
    PatchAddOn() noexcept;
    ~PatchAddOn() override;

    static const editor_helpers::Catalogue& catalogue() { return patchEditorCatalogue; }
    // A new patch editor window, not shown; null when memory runs out.
    std::unique_ptr<PatchIEditorExtensions> makeWindow(std::int32_t kind);
    // The add-on's trace of its use count.
    static void traceUseCount(UseCountChange change, std::int32_t count) noexcept;
};
