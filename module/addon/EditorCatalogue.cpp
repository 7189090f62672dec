/*
 * Builds the patch editor's catalogue entry at compile time, one row per editor kind.
 */
#include "addon/EditorCatalogue.h"

#include <patcheditor/EditorKinds.h>

namespace {

constexpr editor_helpers::CatalogueKind kindRow(std::int32_t kind)
{
    // Kind 1 gives 601 and 0, kind 6 gives 606 and 5; the shortcut is kind 1's alone.
    return {editorKindInfo(kind).name, kind == 1 ? "Ctrl+5" : nullptr,
            static_cast<std::int16_t>(600 + kind), kind - 1};
}

// A count below six fails to compile; a larger one leaves rows unfilled.
constexpr editor_helpers::CatalogueKind patchEditorKinds[editorKindCount] = {
    kindRow(1), kindRow(2), kindRow(3), kindRow(4), kindRow(5), kindRow(6)};

constexpr char typeTagText[] = "PTCHEDIT";
static_assert(sizeof typeTagText == 9, "the type tag is 8 characters and its NUL");

} // namespace

const editor_helpers::Catalogue patchEditorCatalogue = {
    PatchEditorClassId, typeTagText,    300, "Patch Editor -", "&Windows[/]Patch Editor",
    patchEditorKinds,   editorKindCount};
