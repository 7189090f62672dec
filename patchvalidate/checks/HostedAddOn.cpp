#include "HostedAddOn.h"

#include <QVariant>

#include "LoopTurns.h"
#include "ModuleUnderTest.h"
#include "ValidationTest.h"
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/EditorKinds.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

HostedAddOn::HostedAddOn(TestContext& context) : addOn(context.module.factory()())
{
    check(addOn, "ardo5_factory returned null");
    check(addOn->Initialize(0, &host) == S_OK, "Initialize did not answer S_OK");
    HRESULT result = 0x1234567;
    editorCount = addOn->GetEditorCount(&result);
    check(editorCount > 0 && result == S_OK, "GetEditorCount gave no editors, or not S_OK");
    for (int kind = 1; kind <= editorCount; ++kind) {
        EditorDescriptor* descriptor = addOn->CreateEditorDescriptor(kind, nullptr);
        check(descriptor, "no descriptor for kind " + std::to_string(kind));
        pageOfKind.push_back(descriptor->pageNumber);
        addOn->ReleaseEditorDescriptor(descriptor);
        check(pageOfKind.back() >= 0 && pageOfKind.back() < editorKindCount,
              "kind " + std::to_string(kind) + "'s descriptor names page " +
                  std::to_string(pageOfKind.back()) + ", outside the window's pages");
    }
}

HostedAddOn::~HostedAddOn()
{
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    turnLoop(2);
    if (addOn)
        addOn->Release();
}

QWidget* HostedAddOn::open(int kind)
{
    HRESULT result = 0x1234567;
    QWidget* window = addOn->CreateEditorWindow(kind, &result);
    check(window && result == S_OK,
          "CreateEditorWindow(" + std::to_string(kind) + ") gave no window, or not S_OK");
    windows.emplace_back(window);
    host.watched.emplace_back(window);
    return window;
}

IEditorExtensions* HostedAddOn::extensions(QWidget* window) const
{
    IEditorExtensions* extensions = addOn->GetEditorExtensions(window, nullptr);
    check(extensions, "GetEditorExtensions gave nothing for an open window");
    return extensions;
}

int HostedAddOn::privateData(QWidget* window) const
{
    QVariant data;
    check(extensions(window)->GetPrivateData(&data) == S_OK, "GetPrivateData did not answer S_OK");
    check(data.typeId() == QMetaType::Int, "the private data is not an integer");
    return data.toInt();
}

int HostedAddOn::contents(const QWidget* window, int page) const
{
    return host.liveContents(window, editorKinds[page].pageClassId);
}
