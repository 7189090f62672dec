#pragma once

#include <cstdint>

#include <patcheditor/Guid.h>

struct EditorDescriptor;

namespace editor_helpers {

// One editor kind of a catalogue: its name, the host's shortcut for it (portable text such as
// "Ctrl+5", or null), the host's number for it and the page of the window it opens.
struct CatalogueKind {
    const char* name;
    const char* shortcut;
    std::int16_t itemCode;
    std::int32_t pageNumber;
};

// A module's catalogue: kinds 1..count are rows 0..count - 1. Every kind's descriptor carries the
// class identifier, the type tag (up to 9 characters) and the group code; its title is the title
// prefix followed by the kind's name, and its menu path the menu followed by "[/]" and the name.
struct Catalogue {
    Guid classId;
    const char* typeTag;
    std::int16_t groupCode;
    const char* titlePrefix;
    const char* menu;
    const CatalogueKind* kinds;
    std::int32_t count;

    bool hasKind(std::int32_t kind) const { return kind >= 1 && kind <= count; }
    const CatalogueKind& row(std::int32_t kind) const { return kinds[kind - 1]; }
};

// A new descriptor of `kind`, owned by the host until it is given back and deleted; null for a
// kind outside the catalogue or when the record cannot be allocated. A title, shortcut or menu path
// that cannot be allocated leaves its field null. Throws nothing.
EditorDescriptor* makeDescriptor(const Catalogue& catalogue, std::int32_t kind) noexcept;

} // namespace editor_helpers
