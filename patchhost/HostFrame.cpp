#include "patchhost/HostFrame.h"

#include <QWidget>

#include "patchhost/Diagnostics.h"

HRESULT HostFrame::EditorWindowAttached(QWidget* window, int)
{
    if (!window)
        return E_POINTER;
    const QString message = QStringLiteral("Editor window attached: %1").arg(window->windowTitle());
    qCInfo(hostCalls).noquote() << "EditorWindowAttached:" << window->windowTitle();
    if (!statusBar_)
        return S_OK;
    statusBar_->showMessage(message);
    // The message says so while the window is there: its end replaces it. With the status bar as
    // the context, a window that outlives the bar leaves nothing behind.
    QPointer<QStatusBar> bar = statusBar_;
    QObject::connect(window, &QObject::destroyed, statusBar_, [bar, title = window->windowTitle()] {
        bar->showMessage(QStringLiteral("Editor window closed: %1").arg(title));
    });
    return S_OK;
}
