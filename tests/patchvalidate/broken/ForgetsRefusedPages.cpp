// Breaks: a page whose content the host once refused is never asked for again: the module keeps
// the class and answers for the host from then on.
#include <vector>

#include "TablePatch.h"
#include <patcheditor/IComponentHost.h>

namespace {

class ForgetfulHost final : public ComponentHostBase {
public:
    IComponentHost* host = nullptr;
    std::vector<Guid> refused;

    HRESULT EmbedComponent(QWidget* widget, QWidget* page, const QPoint& position,
                           bool visible) override
    {
        return host->EmbedComponent(widget, page, position, visible);
    }

    HRESULT CreateComponent(const Guid* classId, int flags, QWidget** widget, void* reserved1,
                            void* reserved2) override
    {
        for (const Guid& id : refused) {
            if (id == *classId)
                return E_FAIL;
        }
        const HRESULT result = host->CreateComponent(classId, flags, widget, reserved1, reserved2);
        if (FAILED(result) || !*widget)
            refused.push_back(*classId);
        return result;
    }
};

HRESULT initializeForgetful(IGenericEditorPluginInterface* self, std::intptr_t unused,
                            IComponentHost* host)
{
    // One per add-on would be right; one for all is enough to break the rule.
    static ForgetfulHost forgetful;
    forgetful.host = host;
    forgetful.refused.clear();
    using Init = HRESULT (*)(IGenericEditorPluginInterface*, std::intptr_t, IComponentHost*);
    return original<Init>(slot::Initialize)(self, unused, host ? &forgetful : nullptr);
}

} // namespace

BROKEN_FACTORY(slot::Initialize, initializeForgetful)
