#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CVelmoraTabWidget;
class IEditorExtensions;
class IGenericEditorPluginInterface;
class QVariant;
class QWidget;

// What a host learns of a module from its catalogue, and so all that a check may assume of any
// module: the number of kinds, the page each kind opens and with them the window's pages. A module
// whose descriptors carry PatchEditorClassId says that it is the patch editor: then the patch
// editor's own specifics (six kinds, kind k on page k - 1, each page's class, the tab bar named
// "TabWidget") hold for it too, and only then.
struct ModuleCatalogue {
    int editorCount = 0;
    // Row kind - 1: the page that kind's descriptor names.
    std::vector<int> pageOfKind;
    // The pages the kinds open, ascending, each once.
    std::vector<int> pages;
    bool patchEditor = false;

    int pageOf(int kind) const { return pageOfKind[std::size_t(kind - 1)]; }
    bool isPage(std::int64_t page) const;
    // The kind `wanted` where the module has it, else one of the module's own kinds, so that a
    // sequence of calls written for many kinds runs on a module with fewer.
    int kind(int wanted) const { return (wanted - 1) % editorCount + 1; }
    // The first kind that opens `page`, which must be one of `pages`.
    int kindOpening(int page) const;
    // The host tab bar of `window`: the patch editor's is the CVelmoraTabWidget named
    // "TabWidget", another module's any CVelmoraTabWidget inside it. Null for none.
    CVelmoraTabWidget* tabBar(const QWidget* window) const;
    // The tab `window` shows, as a host learns it without reading the private data, which is the
    // module's own: the host tab bar's current tab. Without a tab bar, private data that is an
    // integer is taken for the tab (the patch editor's is). -1 when the private data cannot be
    // read; -2 when neither tells the tab.
    int currentTab(const QWidget* window, IEditorExtensions* extensions) const;
    // What is wrong with the private data `data` of a window that shows `tab`: the patch editor's
    // must be that tab as an integer. Empty when nothing is, and always for another module.
    std::string privateDataFault(const QVariant& data, int tab) const;
};

constexpr int tabUnknown = -2;
// Why a host cannot follow a window for which currentTab gave tabUnknown.
constexpr char tabUnknownReason[] = "the window has no host tab bar and its private data is not "
                                    "an integer: the tab it shows is unknown to a host";

// Reads the catalogue of `addOn` (GetEditorCount, then each kind's descriptor, given back at
// once). Returns what is wrong with it, or empty.
std::string readCatalogue(IGenericEditorPluginInterface* addOn, ModuleCatalogue& catalogue);
