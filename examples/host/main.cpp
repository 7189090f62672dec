// examplehost MODULE: a minimal host of the add-on interface. It loads an editor module, lists
// its editors, opens the window of editor kind 1, waits until the page content is made, then
// closes the window and releases the add-on. It prints each step and exits 0 when all went well.
//
// The calls follow the order the contract sets out: load, factory, Initialize, the catalogue,
// the window, its extensions, the page request, close, the last Release. The module stays loaded.
#include <dlfcn.h>

#include <cstdio>
#include <optional>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

// The whole contract in one include.
#include <patcheditor/sdk.h>

#include "LabelComponentHost.h"

namespace {

constexpr int waitMilliseconds = 5000;

int fail(const char* what)
{
    std::fprintf(stderr, "examplehost: %s\n", what);
    return 1;
}

QString text(const QString* field)
{
    return field ? *field : QStringLiteral("(none)");
}

// Loads the module and returns its factory, or null. The module is never unloaded: page requests
// queued in the event loop would call into it after dlclose.
Ardo5Factory loadFactory(const char* path)
{
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "examplehost: %s\n", dlerror());
        return nullptr;
    }
    return reinterpret_cast<Ardo5Factory>(dlsym(module, "ardo5_factory"));
}

// Prints one line per editor kind. Each descriptor belongs to the module: the host reads it in
// place and hands it back to ReleaseEditorDescriptor.
bool listEditors(IGenericEditorPluginInterface* addOn)
{
    HRESULT result = E_FAIL;
    const int count = addOn->GetEditorCount(&result);
    std::printf("host: %d editor kind(s)\n", count);
    for (int kind = 1; kind <= count; ++kind) {
        EditorDescriptor* descriptor = addOn->CreateEditorDescriptor(kind, &result);
        if (!descriptor || FAILED(result))
            return false;
        std::printf("  kind %d: \"%s\", menu \"%s\", class %s, tag \"%.9s\", page %d\n", kind,
                    qPrintable(text(descriptor->title)), qPrintable(text(descriptor->menuPath)),
                    descriptor->classId.toString().c_str(), descriptor->typeTag,
                    int(descriptor->pageNumber));
        if (FAILED(addOn->ReleaseEditorDescriptor(descriptor)))
            return false;
    }
    return count > 0;
}

// Turns the event loop until `done` says so or the time is up. The page request travels through
// the dispatcher, so nothing happens until the loop runs.
template <typename Done> bool runEventLoopUntil(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < waitMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// Opens kind 1's window, waits for its page content, then closes it.
bool openEditorWindow(IGenericEditorPluginInterface* addOn, const LabelComponentHost& host)
{
    HRESULT result = E_FAIL;
    QPointer<QWidget> window = addOn->CreateEditorWindow(1, &result);
    if (!window || FAILED(result))
        return false;
    // The page is asked for through the dispatcher: no content may exist before the loop runs.
    const bool deferred = host.madeCount() == 0;
    std::printf("host: window \"%s\" made, its content deferred: %s\n",
                qPrintable(window->windowTitle()), deferred ? "yes" : "NO");

    // The window's other interface; valid exactly as long as the window.
    IEditorExtensions* extensions = addOn->GetEditorExtensions(window, &result);
    QVariant privateData;
    if (extensions && SUCCEEDED(extensions->GetPrivateData(&privateData)))
        std::printf("host: window's private data: %s\n", qPrintable(privateData.toString()));

    window->show();
    const bool contentShown =
        runEventLoopUntil([&] { return host.lastMade() && host.lastMade()->isVisible(); });
    if (contentShown)
        std::printf("host: page content shown: \"%s\"\n",
                    qPrintable(host.lastMade()->objectName()));

    // A window deletes itself when closed; the host must not use its pointers afterwards.
    window->close();
    const bool deleted = runEventLoopUntil([&] { return window.isNull(); });
    if (deleted)
        std::printf("host: window closed and deleted\n");
    return deferred && extensions && contentShown && deleted;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return fail("usage: examplehost MODULE (the path of an editor module)");
    // Runs without a display too, as on a build machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns on every start without a runtime folder, as on a build machine or in a container:
    // a private one (mode 0700), removed on exit.
    std::optional<QTemporaryDir> runtimeFolder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeFolder.emplace().isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
    QApplication app(argc, argv);

    // The dispatcher that carries page requests: made on the GUI thread before any window.
    CAppServer appServer;
    // The component host must outlive every window the module makes.
    LabelComponentHost componentHost;

    const Ardo5Factory factory = loadFactory(argv[1]);
    if (!factory)
        return fail("the module has no ardo5_factory");
    IGenericEditorPluginInterface* addOn = factory();
    if (!addOn)
        return fail("ardo5_factory made no add-on");
    std::printf("host: loaded %s\n", argv[1]);

    bool ok = SUCCEEDED(addOn->Initialize(0, &componentHost));
    ok = ok && listEditors(addOn);
    ok = ok && openEditorWindow(addOn, componentHost);

    // The last Release deletes the add-on; its use count started at 1.
    const int count = addOn->Release();
    std::printf("host: add-on released, use count %d\n", count);
    if (!ok || count != 0)
        return fail("a step failed (see above)");
    std::printf("host: done\n");
    return 0;
}
