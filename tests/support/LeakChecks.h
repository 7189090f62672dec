#pragma once

// LeakSanitizer's interface where the build has it (the asan preset); other builds have none.
#if defined(__SANITIZE_ADDRESS__)
#define PATCHEDITOR_HAVE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PATCHEDITOR_HAVE_LSAN 1
#endif
#endif
#ifdef PATCHEDITOR_HAVE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

// For its life, what is allocated is not counted as leaked: for the toolkit's own objects that an
// exception thrown through its code skips, which only the toolkit could free.
class LeaksNotCounted {
public:
#ifdef PATCHEDITOR_HAVE_LSAN
    LeaksNotCounted() { __lsan_disable(); }
    ~LeaksNotCounted() { __lsan_enable(); }
#else
    LeaksNotCounted() {}
    ~LeaksNotCounted() {}
#endif
    LeaksNotCounted(const LeaksNotCounted&) = delete;
    LeaksNotCounted& operator=(const LeaksNotCounted&) = delete;
};
