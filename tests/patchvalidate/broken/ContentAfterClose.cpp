// Breaks: a request for a page, once it arrives, asks the host for the page's content even when
// its window has accepted a close meanwhile and only its deferred delete is still to come.
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/EditorKinds.h>
#include <patcheditor/IComponentHost.h>
#include <patcheditor/ObjectNames.h>

namespace {

IComponentHost* componentHost = nullptr;

HRESULT keepHost(IGenericEditorPluginInterface* self, std::intptr_t unused, IComponentHost* host)
{
    componentHost = host;
    using Init = HRESULT (*)(IGenericEditorPluginInterface*, std::intptr_t, IComponentHost*);
    return original<Init>(slot::Initialize)(self, unused, host);
}

// The request runs on the window's own timer, which a close leaves queued.
HRESULT showWhateverHappens(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);
    const HRESULT answer = original<Show>(slot::ShowEditorPage)(self, window, kind);
    if (SUCCEEDED(answer) && isEditorKind(kind) && componentHost) {
        QTimer::singleShot(0, window, [window, kind] {
            const QString name = QLatin1String(pagePlaceholderPrefix) + QString::number(kind - 1);
            QWidget* placeholder = window->findChild<QWidget*>(name);
            QWidget* content = nullptr;
            if (placeholder &&
                SUCCEEDED(componentHost->CreateComponent(&editorKindInfo(kind).pageClassId, 1,
                                                         &content, nullptr, nullptr)) &&
                content)
                componentHost->EmbedComponent(content, placeholder, QPoint(), false);
        });
    }
    return answer;
}

} // namespace

extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface* ardo5_factory()
{
    return patchedAddOn({{slot::Initialize, reinterpret_cast<void*>(keepHost)},
                         {slot::ShowEditorPage, reinterpret_cast<void*>(showWhateverHappens)}});
}
