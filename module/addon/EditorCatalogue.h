#pragma once

#include "addonbase/Catalogue.h"

// The patch editor's catalogue: its six kinds (EditorKinds.h), kind k opening page k - 1, titled
// "Patch Editor -<name>" under "&Windows[/]Patch Editor", item codes 601 to 606 in group 300,
// Input Patch on Ctrl+5.
extern const editor_helpers::Catalogue patchEditorCatalogue;
