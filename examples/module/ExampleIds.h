#pragma once

#include <cstdint>

#include <patcheditor/Guid.h>

// What tells this module's one editor apart from every other. Make new identifiers for a module
// of your own (uuidgen): hosts key their menus and their page content on them.

// The editor kind the host asks for; GetEditorCount() is 1, so it is the only one.
constexpr std::int32_t exampleEditorKind = 1;

// {1EF83150-FC2B-47A5-8A1D-7CA9287BF86B}: carried by the editor's descriptor.
constexpr Guid ExampleEditorClassId(0x1EF83150, 0xFC2B, 0x47A5, 0x8A, 0x1D, 0x7C, 0xA9, 0x28, 0x7B,
                                    0xF8, 0x6B);

// {6B45EFC0-B221-4DF6-BDB8-1591C8E491A2}: the class of the page content, which the host's
// component host makes when the page is first shown.
constexpr Guid ExamplePageClassId(0x6B45EFC0, 0xB221, 0x4DF6, 0xBD, 0xB8, 0x15, 0x91, 0xC8, 0xE4,
                                  0x91, 0xA2);

// The descriptor's type tag: up to 9 characters and the terminating NUL.
constexpr char exampleTypeTag[] = "EXAMPLE";
static_assert(sizeof exampleTypeTag <= 10, "the type tag field holds 10 bytes");
