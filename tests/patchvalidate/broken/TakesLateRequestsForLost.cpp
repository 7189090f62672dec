// Breaks: a window counts on its requests arriving in the turn of the loop that follows them. A
// timer of its own, queued behind its last request, takes that request for lost if it has not
// arrived yet and chooses the tab current then once more in its place: right while the host's
// dispatcher delivers requests as they arrive, wrong under one that delivers them a turn late.
#include <QThread>
#include <QTimer>
#include <QVariant>

#include "TablePatch.h"
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/EditorKinds.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/ObjectNames.h>

namespace {

constexpr char pendingName[] = "requestsPending";

int pendingOf(const QWidget* window)
{
    return window->property(pendingName).toInt();
}

void chooseCurrentTabAgain(QWidget* window)
{
    const int left = pendingOf(window) - 1;
    window->setProperty(pendingName, left);
    auto* tabBar = window->findChild<CVelmoraTabWidget*>(QLatin1String(tabBarObjectName));
    IEditorExtensions* extensions = qobject_cast<IEditorExtensions*>(window);
    if (left > 0 || !tabBar || !extensions)
        return;
    const QVariant current(tabBar->tabId());
    extensions->SetPrivateData(&current);
}

HRESULT showWithTimer(IGenericEditorPluginInterface* self, QWidget* window, std::int32_t kind)
{
    using Show = HRESULT (*)(IGenericEditorPluginInterface*, QWidget*, std::int32_t);
    const HRESULT answer = original<Show>(slot::ShowEditorPage)(self, window, kind);
    if (SUCCEEDED(answer) && isEditorKind(kind) && window &&
        QThread::currentThread() == window->thread()) {
        window->setProperty(pendingName, pendingOf(window) + 1);
        QTimer::singleShot(0, window, [window] { chooseCurrentTabAgain(window); });
    }
    return answer;
}

} // namespace

BROKEN_FACTORY(slot::ShowEditorPage, showWithTimer)
