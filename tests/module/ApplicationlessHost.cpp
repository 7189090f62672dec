// A host process that uses the loaded module without a QApplication: with no application object,
// a QCoreApplication or a QGuiApplication, as the first argument says ("none", "core", "gui").
// The descriptors work; CreateEditorWindow gives null and E_FAIL instead of ending the process.
// Prints one line per step and exits 0 when every step went as it should.
#include <cstdio>
#include <cstring>
#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>

#include <patcheditor/EditorDescriptor.h>

#include "hostkit/LoadedModule.h"

namespace {

bool check(bool ok, const char* step)
{
    std::printf("%s: %s\n", step, ok ? "ok" : "FAILED");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const char* application = argc > 1 ? argv[1] : "";
    std::unique_ptr<QCoreApplication> app;
    if (std::strcmp(application, "core") == 0)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else if (std::strcmp(application, "gui") == 0)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else if (std::strcmp(application, "none") != 0)
        return check(false, "application named (none, core or gui)") ? 0 : 2;

    const Ardo5Factory factory = LoadedModule::instance().factory();
    if (!check(factory != nullptr, "module loaded"))
        return 1;
    IGenericEditorPluginInterface* addOn = factory();
    if (!check(addOn != nullptr, "add-on made"))
        return 1;
    bool ok = check(addOn->Initialize(0, nullptr) == S_OK, "Initialize");

    HRESULT result = E_FAIL;
    ok &= check(addOn->GetEditorCount(&result) == 6 && result == S_OK, "GetEditorCount");
    result = E_FAIL;
    EditorDescriptor* descriptor = addOn->CreateEditorDescriptor(1, &result);
    ok &= check(descriptor && result == S_OK, "CreateEditorDescriptor");
    ok &= check(addOn->ReleaseEditorDescriptor(descriptor) == S_OK, "ReleaseEditorDescriptor");

    result = S_OK;
    QWidget* window = addOn->CreateEditorWindow(1, &result);
    ok &= check(!window && result == E_FAIL, "CreateEditorWindow gives null and E_FAIL");
    ok &= check(!addOn->CreateEditorWindow(2, nullptr), "CreateEditorWindow without a result");

    ok &= check(addOn->Release() == 0, "last Release");
    return ok ? 0 : 1;
}
