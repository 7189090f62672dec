// Breaks: a request for a page, once it arrives, asks the host for the page's content even when
// its window has accepted a close meanwhile and only its deferred delete is still to come.
#include <QTimer>

#include "KeptHost.h"

namespace {

// The request runs on the window's own timer, which a close leaves queued.
HRESULT showWhateverHappens(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);
    const HRESULT answer = original<Show>(slot::ShowEditorPage)(self, window, kind);
    if (SUCCEEDED(answer) && isEditorKind(kind))
        QTimer::singleShot(0, window, [window, kind] { makePageContent(window, kind - 1); });
    return answer;
}

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return patchedAddOn({{slot::Initialize, reinterpret_cast<void*>(initializeKeepingHost)},
                         {slot::ShowEditorPage, reinterpret_cast<void*>(showWhateverHappens)}});
}
