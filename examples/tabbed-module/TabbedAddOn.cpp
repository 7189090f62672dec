/*
 * Supplies the module's editor kinds as a constant table and the factory that hands the host its
 * add-on; the base class reads the table and calls makeWindow for valid kinds.
 */
#include "TabbedAddOn.h"

#include <iterator>
#include <new>

#include <patcheditor/ModuleExport.h>

#include "TabbedIds.h"

namespace {

// Kind k opens page k - 1; the host offers them under Windows > Tabbed Example.
constexpr editor_helpers::CatalogueKind kinds[] = {
    {"Mixer", "Ctrl+Shift+M", 1, 0},
    {"Routing", nullptr, 2, 1},
    {"Meters", nullptr, 3, 2},
};

constexpr editor_helpers::Catalogue tabbedCatalogue = {
    TabbedEditorClassId, "TABBED", 700, "Tabbed Example - ", "&Windows[/]Tabbed Example", kinds,
    std::size(kinds)};

} // namespace

const editor_helpers::Catalogue& TabbedAddOn::catalogue()
{
    return tabbedCatalogue;
}

std::unique_ptr<TabbedWindow> TabbedAddOn::makeWindow(std::int32_t)
{
    // The kind is unused because every window has all the pages; CreateEditorWindow then opens the
    // kind's page.
    return std::unique_ptr<TabbedWindow>(new (std::nothrow) TabbedWindow(this, componentHost()));
}

extern "C" PATCHEDITOR_MODULE_EXPORT IGenericEditorPluginInterface* ardo5_factory()
{
    return new (std::nothrow) TabbedAddOn;
}
