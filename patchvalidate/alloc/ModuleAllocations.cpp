#include "ModuleAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

// The replacements must be what the module binds to, so they stay visible from the executable
// even under the project's hidden-by-default visibility.
#define REPLACEMENT __attribute__((visibility("default")))

namespace {

struct CodeRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};

constexpr int maxRanges = 64;
CodeRange ranges[maxRanges];
int rangeCount = 0;

std::atomic<bool> armed{false};
std::thread::id armedThread;
int counted = 0;
int failAt = 0;
bool injected = false;

bool fromModule(const void* caller)
{
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    for (int i = 0; i < rangeCount; ++i) {
        if (address >= ranges[i].begin && address < ranges[i].end)
            return true;
    }
    return false;
}

bool failHere(const void* caller)
{
    if (!armed.load(std::memory_order_relaxed) || std::this_thread::get_id() != armedThread ||
        !fromModule(caller))
        return false;
    if (++counted != failAt)
        return false;
    injected = true;
    return true;
}

// The caller's address is taken by each operator itself: one call deeper it would be this file's.
void* allocateFor(const void* caller, std::size_t size) noexcept
{
    return failHere(caller) ? nullptr : std::malloc(size ? size : 1);
}

void* allocateOrThrow(const void* caller, std::size_t size)
{
    void* block = allocateFor(caller, size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

namespace ModuleAllocations {

void addCode(std::uintptr_t begin, std::uintptr_t end)
{
    if (rangeCount < maxRanges)
        ranges[rangeCount++] = {begin, end};
}

void arm(int allocation)
{
    armedThread = std::this_thread::get_id();
    counted = 0;
    failAt = allocation;
    injected = false;
    armed.store(true);
}

Run disarm()
{
    armed.store(false);
    return Run{counted, injected};
}

} // namespace ModuleAllocations

REPLACEMENT void* operator new(std::size_t size)
{
    return allocateOrThrow(__builtin_return_address(0), size);
}

REPLACEMENT void* operator new[](std::size_t size)
{
    return allocateOrThrow(__builtin_return_address(0), size);
}

REPLACEMENT void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateFor(__builtin_return_address(0), size);
}

REPLACEMENT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateFor(__builtin_return_address(0), size);
}

REPLACEMENT void operator delete(void* block) noexcept
{
    std::free(block);
}

REPLACEMENT void operator delete[](void* block) noexcept
{
    std::free(block);
}

REPLACEMENT void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

REPLACEMENT void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

REPLACEMENT void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

REPLACEMENT void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
