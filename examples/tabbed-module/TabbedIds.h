#pragma once

#include <patcheditor/Guid.h>

// What tells this module's editor and its pages apart from every other. Make new identifiers for a
// module of your own (uuidgen): hosts key their menus and their page contents on them.

// {0C5E7A31-6B2D-4F0E-9A44-2D7F1B3C8E01}: carried by every descriptor of the module.
constexpr Guid TabbedEditorClassId(0x0C5E7A31, 0x6B2D, 0x4F0E, 0x9A, 0x44, 0x2D, 0x7F, 0x1B, 0x3C,
                                   0x8E, 0x01);

// The classes of the three pages' contents, which the host's component host makes when each page
// is first shown.
constexpr Guid TabbedPageClassIds[] = {
    // {5A0B6E72-3C19-4D8A-B7F2-0E6C4A9D1B23}
    Guid(0x5A0B6E72, 0x3C19, 0x4D8A, 0xB7, 0xF2, 0x0E, 0x6C, 0x4A, 0x9D, 0x1B, 0x23),
    // {9E3D2C14-7A58-4B60-8C1E-5F2A7D0B9C46}
    Guid(0x9E3D2C14, 0x7A58, 0x4B60, 0x8C, 0x1E, 0x5F, 0x2A, 0x7D, 0x0B, 0x9C, 0x46),
    // {2B7F4A90-1E63-4C2D-A5B8-3D9E6F1C0A57}
    Guid(0x2B7F4A90, 0x1E63, 0x4C2D, 0xA5, 0xB8, 0x3D, 0x9E, 0x6F, 0x1C, 0x0A, 0x57),
};
