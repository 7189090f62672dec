/*
 * Learns from an add-on which page each editor kind opens, then answers questions about its
 * windows from that table. readCatalogue fills the ModuleCatalogue that the methods read, and it
 * must have returned empty before they are relied on, since the pages are sorted only at its end.
 * The patch editor flag it sets decides whether the stricter rules for tab bars and private data
 * apply.
 */
#include "session/ModuleCatalogue.h"

#include <algorithm>

#include <QVariant>
#include <QWidget>

#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/EditorKinds.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>
#include <patcheditor/ObjectNames.h>

bool ModuleCatalogue::isPage(std::int64_t page) const
{
    // The search needs the ascending order that readCatalogue gives pages as its last act.
    return std::binary_search(pages.begin(), pages.end(), page);
}

int ModuleCatalogue::kindOpening(int page) const
{
    // With pageOfKind 0, 2, 2, page 2 is found at index 1, so kind 2 is answered; a page that no
    // kind opens would give editorCount + 1, which is not a kind.
    const auto found = std::find(pageOfKind.begin(), pageOfKind.end(), page);
    return int(found - pageOfKind.begin()) + 1;
}

CVelmoraTabWidget* ModuleCatalogue::tabBar(const QWidget* window) const
{
    return patchEditor ? window->findChild<CVelmoraTabWidget*>(QLatin1String(tabBarObjectName))
                       : window->findChild<CVelmoraTabWidget*>();
}

int ModuleCatalogue::currentTab(const QWidget* window, IEditorExtensions* extensions) const
{
    if (!window)
        return -1;
    if (const CVelmoraTabWidget* bar = tabBar(window))
        return bar->tabId();
    QVariant data;
    if (!extensions || extensions->GetPrivateData(&data) != S_OK)
        return -1;
    return data.typeId() == QMetaType::Int ? data.toInt() : tabUnknown;
}

std::string ModuleCatalogue::privateDataFault(const QVariant& data, int tab) const
{
    if (!patchEditor || (data.typeId() == QMetaType::Int && data.toInt() == tab))
        return {};
    return "the patch editor's private data is not its current tab " + std::to_string(tab) +
           " as an integer: " + data.toString().toStdString();
}

std::string readCatalogue(IGenericEditorPluginInterface* addOn, ModuleCatalogue& catalogue)
{
    catalogue = ModuleCatalogue{};
    // Starts as something other than S_OK, so that a module that never writes the result fails the
    // check below.
    HRESULT result = 0x1234567;
    catalogue.editorCount = addOn->GetEditorCount(&result);
    if (result != S_OK || catalogue.editorCount <= 0)
        return "GetEditorCount gave no editors, or not S_OK";
    for (int kind = 1; kind <= catalogue.editorCount; ++kind) {
        EditorDescriptor* descriptor = addOn->CreateEditorDescriptor(kind, nullptr);
        if (!descriptor)
            return "no descriptor for kind " + std::to_string(kind);
        catalogue.pageOfKind.push_back(descriptor->pageNumber);
        catalogue.patchEditor = catalogue.patchEditor || descriptor->classId == PatchEditorClassId;
        addOn->ReleaseEditorDescriptor(descriptor);
    }
    // A second pass, because any one descriptor can set patchEditor and the upper page limit
    // depends on it.
    for (int kind = 1; kind <= catalogue.editorCount; ++kind) {
        const int page = catalogue.pageOf(kind);
        // The patch editor's pages are the six of EditorKinds.h, which its checks look up.
        if (page < 0 || (catalogue.patchEditor && page >= editorKindCount))
            return "kind " + std::to_string(kind) + "'s descriptor names page " +
                   std::to_string(page) + ", outside the window's pages";
    }
    catalogue.pages = catalogue.pageOfKind;
    // unique drops only equal neighbours, so the sort comes first: 2, 0, 2 becomes 0, 2, 2 and
    // then 0, 2.
    std::sort(catalogue.pages.begin(), catalogue.pages.end());
    catalogue.pages.erase(std::unique(catalogue.pages.begin(), catalogue.pages.end()),
                          catalogue.pages.end());
    return {};
}
