#pragma once

// PATCHEDITOR_MODULE_EXPORT, the export marker of a module's factory.
//
// A module is built with hidden visibility (patcheditor_add_module does it, or
// `-fvisibility=hidden -fvisibility-inlines-hidden` by hand) so that nothing of its own code is
// offered to the host; the marker makes the one exception:
// @code
// extern "C" PATCHEDITOR_MODULE_EXPORT IGenericEditorPluginInterface* ardo5_factory();
// @endcode

//
// Included where the factory is defined, it also records in the module the version of the SDK it
// was built with, as an ELF note (owner "PatchEditor", type 1, three 32-bit words: major, minor,
// patch) that a host reads from the file without loading it (ModuleSdkVersion.h, or
// `readelf -n`). Nothing is exported for it.

#include <patcheditor/Version.h>

#if defined(_WIN32)
#define PATCHEDITOR_MODULE_EXPORT __declspec(dllexport)
#else
#define PATCHEDITOR_MODULE_EXPORT __attribute__((visibility("default")))
#if defined(__ELF__)
__asm__(
    ".pushsection .note.patcheditor.sdk,\"a\",%note\n"
    ".balign 4\n"
    ".long 12\n" // the owner's length, "PatchEditor" and its NUL
    ".long 12\n" // the version's length
    ".long 1\n"  // the note's type: the SDK's version
    ".asciz \"PatchEditor\"\n"
    ".balign 4\n"
    ".long " PATCHEDITOR_VERSION_STRINGIFY(
        PATCHEDITOR_VERSION_MAJOR) "\n"
                                   ".long " PATCHEDITOR_VERSION_STRINGIFY(
                                       PATCHEDITOR_VERSION_MINOR) "\n"
                                                                  ".long"
                                                                  " " PATCHEDITOR_VERSION_STRINGIFY(
                                                                      PATCHEDITOR_VERSION_PATCH) "\n"
                                                                                                 "."
                                                                                                 "p"
                                                                                                 "o"
                                                                                                 "p"
                                                                                                 "s"
                                                                                                 "e"
                                                                                                 "c"
                                                                                                 "t"
                                                                                                 "i"
                                                                                                 "o"
                                                                                                 "n"
                                                                                                 "\n");
#endif
#endif
