#pragma once

// Marks the classes that the host's shared libraries export. Code that includes these headers may
// be built with hidden visibility; the marker keeps references to the host's symbols public.
#if defined(_WIN32)
#define HOST_EXPORT __declspec(dllimport)
#else
#define HOST_EXPORT __attribute__((visibility("default")))
#endif
