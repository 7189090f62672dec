/*
 * Carries an add-on through a check's life: made and initialised, its catalogue read, windows
 * opened and questioned, then released. The catalogue and the host filled along the way are what
 * currentTab and checkContents later judge a window by. Faults found by the catalogue helpers come
 * back as text, where an empty string means none, and go to check as the failure message.
 */
#include "patchvalidate/checks/HostedAddOn.h"

#include <QVariant>

#include "hostkit/EventLoop.h"
#include "patchvalidate/Check.h"
#include "patchvalidate/ModuleUnderCheck.h"
#include "session/PageContents.h"
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

HostedAddOn::HostedAddOn(CheckContext& context) : addOn(context.module.factory()())
{
    check(addOn, "ardo5_factory returned null");
    check(addOn->Initialize(0, &host) == S_OK, "Initialize did not answer S_OK");
    const std::string wrong = readCatalogue(addOn, catalogue);
    check(wrong.empty(), wrong);
}

HostedAddOn::~HostedAddOn()
{
    // A check may delete its window itself; the QPointer is then null and the delete does nothing.
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // Work the deleted windows left queued gets its turns here, while the add-on still exists.
    settleEvents(2);
    if (addOn)
        addOn->Release();
}

QWidget* HostedAddOn::open(int kind)
{
    // A start value other than S_OK, so a module that never writes the result fails the test
    // below.
    HRESULT result = 0x1234567;
    QWidget* window = addOn->CreateEditorWindow(kind, &result);
    check(window && result == S_OK,
          "CreateEditorWindow(" + std::to_string(kind) + ") gave no window, or not S_OK");
    windows.emplace_back(window);
    host.watched.emplace_back(window);
    return window;
}

QVariant HostedAddOn::privateDataOfPage(int page)
{
    QWidget* window = open(1);
    // A kind of 0 or less shows its page at once (page 3 is asked for as -3), so the data can be
    // read without turning the loop.
    addOn->ShowEditorPage(window, -page);
    QVariant data;
    check(extensions(window)->GetPrivateData(&data) == S_OK, "GetPrivateData did not answer S_OK");
    delete window;
    settleEvents(1);
    return data;
}

IEditorExtensions* HostedAddOn::extensions(QWidget* window) const
{
    IEditorExtensions* extensions = addOn->GetEditorExtensions(window, nullptr);
    check(extensions, "GetEditorExtensions gave nothing for an open window");
    return extensions;
}

namespace {

QVariant privateDataOf(IEditorExtensions* extensions)
{
    QVariant data;
    check(extensions->GetPrivateData(&data) == S_OK, "GetPrivateData did not answer S_OK");
    return data;
}

} // namespace

int HostedAddOn::currentTab(QWidget* window) const
{
    IEditorExtensions* windowExtensions = extensions(window);
    const QVariant data = privateDataOf(windowExtensions);
    const int tab = catalogue.currentTab(window, windowExtensions);
    if (tab == tabUnknown)
        throw CheckSkipped(tabUnknownReason);
    // Reached only with a known tab, so tabUnknown is never compared with the private data.
    const std::string fault = catalogue.privateDataFault(data, tab);
    check(fault.empty(), fault);
    return tab;
}

bool HostedAddOn::integerPrivateData(QWidget* window) const
{
    // The type must be exactly int: a QVariant holding a long long or a numeric string answers
    // false.
    return privateDataOf(extensions(window)).typeId() == QMetaType::Int;
}

ModuleCatalogue catalogueOf(CheckContext& context)
{
    return HostedAddOn(context).catalogue;
}

void HostedAddOn::checkContents(const QWidget* window, const std::set<int>& shown,
                                const std::string& which) const
{
    const std::string wrong = contentsOfPagesShown(host, window, shown, catalogue);
    check(wrong.empty(), which + wrong);
}
