#pragma once

// PATCHEDITOR_MODULE_EXPORT, the export marker of a module's factory.
//
// A module is built with hidden visibility (patcheditor_add_module does it, or
// `-fvisibility=hidden -fvisibility-inlines-hidden` by hand) so that nothing of its own code is
// offered to the host; the marker makes the one exception:
// @code
// extern "C" PATCHEDITOR_MODULE_EXPORT IGenericEditorPluginInterface* ardo5_factory();
// @endcode

#if defined(_WIN32)
#define PATCHEDITOR_MODULE_EXPORT __declspec(dllexport)
#else
#define PATCHEDITOR_MODULE_EXPORT __attribute__((visibility("default")))
#endif
