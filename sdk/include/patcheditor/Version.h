#pragma once

// The version of these headers, and what a version number promises.
//
// This file is the one place the version lives: the build reads it for the CMake package, the
// pkg-config file and the programs' `--version`.
//
// Compatibility:
//  - A patch version (1.0.x) changes no declaration: it mends documentation, the host libraries'
//    insides and the tools.
//  - A minor version (1.x) only adds: new headers, new helpers, new interfaces that a module or a
//    host reaches through QueryInterface or qobject_cast and may do without. A module built
//    against 1.n builds against, and runs in a host of, any 1.m with m >= n unchanged.
//  - A major version may remove or change declarations, or give an existing operation new
//    meaning; a module says which majors it builds against (PATCHEDITOR_VERSION_COMPATIBLE).
//  - Frozen in every version, major ones too: the order of the operations in each interface table
//    and the layout of EditorDescriptor (72 bytes with 4-byte pointers, 88 with the 8-byte ones of
//    x86-64), because hosts and modules already built rely on them. A change to either would be a
//    new interface with a new identifier beside the old one.
//  - A module records the version it was built with (ModuleExport.h), which a host reads from its
//    file before loading it (ModuleSdkVersion.h).

// The major version: incompatible changes.
#define PATCHEDITOR_VERSION_MAJOR 1
// The minor version: additions.
#define PATCHEDITOR_VERSION_MINOR 1
// The patch version: fixes that change no declaration.
#define PATCHEDITOR_VERSION_PATCH 0

// Turn a macro's value into text, for PATCHEDITOR_VERSION_STRING.
#define PATCHEDITOR_VERSION_STRINGIFY_(x) #x
#define PATCHEDITOR_VERSION_STRINGIFY(x) PATCHEDITOR_VERSION_STRINGIFY_(x)
// The version as text, "1.0.0".
#define PATCHEDITOR_VERSION_STRING                                                                 \
    PATCHEDITOR_VERSION_STRINGIFY(PATCHEDITOR_VERSION_MAJOR)                                       \
    "." PATCHEDITOR_VERSION_STRINGIFY(                                                             \
        PATCHEDITOR_VERSION_MINOR) "." PATCHEDITOR_VERSION_STRINGIFY(PATCHEDITOR_VERSION_PATCH)

// One number for a version, to compare in `#if` and static_assert:
// `#if PATCHEDITOR_VERSION >= PATCHEDITOR_VERSION_CHECK(1, 1, 0)` guards code that uses what 1.1
// added.
#define PATCHEDITOR_VERSION_CHECK(major, minor, patch) (((major) << 16) | ((minor) << 8) | (patch))

// These headers' version as one number (see PATCHEDITOR_VERSION_CHECK).
#define PATCHEDITOR_VERSION                                                                        \
    PATCHEDITOR_VERSION_CHECK(PATCHEDITOR_VERSION_MAJOR, PATCHEDITOR_VERSION_MINOR,                \
                              PATCHEDITOR_VERSION_PATCH)

// Whether a module written against major.minor builds against these headers: the same major
// version, and at least that minor one. A module states it once, so that a build against
// headers it was not written for stops at once with a message instead of failing somewhere in
// its code:
// @code
// static_assert(PATCHEDITOR_VERSION_COMPATIBLE(1, 0), "written against the PatchEditor SDK 1.0");
// @endcode
#define PATCHEDITOR_VERSION_COMPATIBLE(major, minor)                                               \
    (PATCHEDITOR_VERSION_MAJOR == (major) && PATCHEDITOR_VERSION_MINOR >= (minor))
