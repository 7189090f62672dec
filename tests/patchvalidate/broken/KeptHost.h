#pragma once

// For broken modules that call the host's component host themselves, as a faulty module's own
// code would: Initialize keeps the host it is given, and a page's content is made through it.
#include <QPoint>
#include <QString>
#include <QWidget>

#include "TablePatch.h"
#include <patcheditor/EditorKinds.h>
#include <patcheditor/IComponentHost.h>
#include <patcheditor/ObjectNames.h>

inline IComponentHost* keptHost = nullptr;

inline HRESULT initializeKeepingHost(IGenericEditorPluginInterface* self, std::intptr_t unused,
                                     IComponentHost* host)
{
    keptHost = host;
    using Init = HRESULT (*)(IGenericEditorPluginInterface*, std::intptr_t, IComponentHost*);
    return original<Init>(slot::Initialize)(self, unused, host);
}

// Asks the kept host for the content of `page` of the patch editor window `window` and has it
// embedded in the page's placeholder. Returns the content, or null.
inline QWidget* makePageContent(QWidget* window, int page)
{
    const QString name = QLatin1String(pagePlaceholderPrefix) + QString::number(page);
    QWidget* placeholder = window->findChild<QWidget*>(name);
    QWidget* content = nullptr;
    if (!keptHost || !placeholder || page < 0 || page >= editorKindCount ||
        FAILED(keptHost->CreateComponent(&editorKinds[page].pageClassId, 1, &content, nullptr,
                                         nullptr)) ||
        !content)
        return nullptr;
    keptHost->EmbedComponent(content, placeholder, QPoint(), true);
    return content;
}
