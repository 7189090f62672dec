#include "ExampleAddOn.h"

#include <climits>
#include <cstring>
#include <new>

#include <QApplication>
#include <QString>

#include <patcheditor/EditorDescriptorOwnership.h>
#include <patcheditor/ModuleExport.h>
#include <patcheditor/Version.h>

#include "ExampleIds.h"
#include "ExampleWindow.h"

// Written against the SDK 1.0: any later 1.x builds it unchanged, a 2.0 stops the build here.
static_assert(PATCHEDITOR_VERSION_COMPATIBLE(1, 0), "written against the PatchEditor SDK 1.0");

namespace {

// The record for this module's one editor kind, or null when memory runs out.
EditorDescriptor* makeDescriptor() noexcept
{
    auto* descriptor = new (std::nothrow) EditorDescriptor;
    if (!descriptor)
        return nullptr;
    descriptor->classId = ExampleEditorClassId;
    std::memcpy(descriptor->typeTag, exampleTypeTag, sizeof exampleTypeTag);
    // The page this kind opens: kind - 1, given in both fields.
    descriptor->pageNumber16 = exampleEditorKind - 1;
    descriptor->pageNumber = exampleEditorKind - 1;
    descriptor->available = 1;
    // The strings are optional (a host copes with null ones), so a failed allocation leaves the
    // field null rather than failing the whole record. "[/]" separates the levels of a menu path.
    try {
        descriptor->title = new QString(QStringLiteral("Example Editor"));
        descriptor->menuPath = new QString(QStringLiteral("&Windows[/]Example Editor"));
    } catch (...) {
    }
    return descriptor;
}

} // namespace

HRESULT ExampleAddOn::QueryInterface(const Guid* iid, void** out)
{
    if (!iid || !out)
        return E_POINTER;
    if (*iid == IID_IUnknown || *iid == IID_IGenericEditorPluginInterface) {
        AddRef();
        *out = static_cast<IGenericEditorPluginInterface*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

std::int32_t ExampleAddOn::AddRef()
{
    return useCount.fetch_add(1) + 1;
}

std::int32_t ExampleAddOn::Release()
{
    const std::int32_t count = useCount.fetch_sub(1) - 1;
    if (count == 0)
        delete this;
    return count;
}

HRESULT ExampleAddOn::Initialize(std::intptr_t, IComponentHost* host)
{
    componentHost = host;
    return S_OK;
}

HRESULT ExampleAddOn::FinalConstruct()
{
    return S_OK;
}

HRESULT ExampleAddOn::UnsupportedRequest(std::intptr_t)
{
    return E_NOTIMPL;
}

std::int32_t ExampleAddOn::GetEditorCount(HRESULT* out)
{
    if (out)
        *out = S_OK;
    return 1;
}

EditorDescriptor* ExampleAddOn::CreateEditorDescriptor(std::int32_t kind, HRESULT* out)
{
    EditorDescriptor* descriptor = kind == exampleEditorKind ? makeDescriptor() : nullptr;
    if (out)
        *out = descriptor ? S_OK : E_FAIL;
    return descriptor;
}

EditorDescriptor* ExampleAddOn::CreateEditorDescriptor2(std::int32_t kind, HRESULT* out)
{
    return CreateEditorDescriptor(kind, out);
}

HRESULT ExampleAddOn::ReleaseEditorDescriptor(EditorDescriptor* descriptor)
{
    if (!descriptor)
        return E_FAIL;
    delete descriptor;
    return S_OK;
}

QWidget* ExampleAddOn::CreateEditorWindow(std::int32_t kind, HRESULT* out)
{
    ExampleWindow* window = nullptr;
    // Widgets need a QApplication: with none (or only a QCoreApplication), no window.
    if (kind == exampleEditorKind && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // The window owns itself: it deletes itself when closed.
        try {
            window = new (std::nothrow) ExampleWindow(this, componentHost);
        } catch (...) {
            window = nullptr;
        }
    }
    // The page is asked for through the host's dispatcher, as every request for a kind is: the
    // host gets the window back at once and the content is made once the event loop runs.
    if (window)
        window->requestPage(kind - 1);
    if (out)
        *out = window ? S_OK : E_FAIL;
    return window;
}

ExampleWindow* ExampleAddOn::ownWindow(QWidget* widget) const
{
    auto* window = qobject_cast<ExampleWindow*>(widget);
    return window && window->owner() == this ? window : nullptr;
}

IEditorExtensions* ExampleAddOn::GetEditorExtensions(QWidget* window, HRESULT* out)
{
    if (out)
        *out = S_OK;
    return ownWindow(window);
}

HRESULT ExampleAddOn::ShowEditorPage(QWidget* window, std::int32_t kind)
{
    ExampleWindow* example = ownWindow(window);
    if (!example)
        return E_FAIL;
    if (kind >= 1) {
        // Deferred: posts the request and returns; any thread may be calling.
        example->requestPage(kind - 1);
    } else if (kind != INT_MIN) {
        // Kinds 0 and below show page -kind during the call, on the GUI thread. (The smallest
        // kind has no positive counterpart: it names no page.)
        example->showPageNow(-kind);
    }
    return S_OK;
}

HRESULT ExampleAddOn::IgnoredNotification(std::intptr_t)
{
    return S_OK;
}

// The module's one export. The host calls it after dlopen; the add-on starts with a use count of
// 1, which the host's last Release gives back. The build hides everything else
// (patcheditor_add_module).
extern "C" PATCHEDITOR_MODULE_EXPORT IGenericEditorPluginInterface* ardo5_factory()
{
    auto* addOn = new (std::nothrow) ExampleAddOn;
    if (addOn)
        addOn->FinalConstruct();
    return addOn;
}
