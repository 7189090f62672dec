// Breaks, a little: the patch editor's private data is its current tab as text ("2"), where the
// contract gives the tab as an integer. SetPrivateData takes it back all the same.
#include <QVariant>

#include "ExtensionsPatch.h"

namespace {

class TextData final : public ExtensionsPatch {
public:
    using ExtensionsPatch::ExtensionsPatch;

    HRESULT GetPrivateData(QVariant* out) override
    {
        const HRESULT result = inner->GetPrivateData(out);
        if (out && SUCCEEDED(result))
            *out = out->toString();
        return result;
    }
};

} // namespace

BROKEN_FACTORY(slot::GetEditorExtensions, patchedExtensions<TextData>)
