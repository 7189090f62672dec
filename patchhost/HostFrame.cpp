#include "patchhost/HostFrame.h"

#include <QWidget>

#include "patchhost/Diagnostics.h"

HRESULT HostFrame::EditorWindowAttached(QWidget* window, int)
{
    if (!window)
        return E_POINTER;
    const QString message = QStringLiteral("Editor window attached: %1").arg(window->windowTitle());
    qCInfo(hostCalls).noquote() << "EditorWindowAttached:" << window->windowTitle();
    if (statusBar_)
        statusBar_->showMessage(message);
    return S_OK;
}
