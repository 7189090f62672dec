#pragma once

// A deliberately broken module for the validator's own tests: it loads our module, takes the
// add-on its factory makes and gives that very object to the host with one slot of its interface
// table replaced (or a few). The object's identity, its windows and their GetAddOn all stay as
// they were; only the operations replaced change. Table slots as the host calls them (Itanium ABI,
// single inheritance: the object starts with a pointer to its table's first operation).
#include <dlfcn.h>

#include <cstddef>
#include <initializer_list>

#include <patcheditor/IGenericEditorPluginInterface.h>

namespace slot {
constexpr int QueryInterface = 0;
constexpr int AddRef = 1;
constexpr int Release = 2;
constexpr int Initialize = 3;
constexpr int GetEditorCount = 6;
constexpr int CreateEditorDescriptor = 7;
constexpr int CreateEditorDescriptor2 = 8;
constexpr int CreateEditorWindow = 10;
constexpr int GetEditorExtensions = 11;
constexpr int ShowEditorPage = 12;
// IUnknown's three, three setup operations, eight plug-in operations, two destructor entries.
constexpr int count = 16;
} // namespace slot

// The table before any change: the replacements call through it.
inline void** originalTable = nullptr;

template <typename Function> Function original(int index)
{
    return reinterpret_cast<Function>(originalTable[index]);
}

// A new add-on from our module's factory, or null.
inline IGenericEditorPluginInterface* innerAddOn()
{
    static void* const module = dlopen(PATCHEDITOR_INNER_MODULE, RTLD_NOW | RTLD_LOCAL);
    static const auto factory =
        module ? reinterpret_cast<Ardo5Factory>(dlsym(module, "ardo5_factory")) : nullptr;
    return factory ? factory() : nullptr;
}

struct SlotReplacement {
    int index;
    void* replacement;
};

// Our module's add-on with slots of its table set to replacements, or null.
inline IGenericEditorPluginInterface*
patchedAddOn(std::initializer_list<SlotReplacement> replacements)
{
    IGenericEditorPluginInterface* addOn = innerAddOn();
    if (!addOn)
        return nullptr;
    // The offset to the top and the type information stand before the first operation.
    static void* table[slot::count + 2];
    void**& tablePointer = *reinterpret_cast<void***>(addOn);
    if (!originalTable) {
        originalTable = tablePointer;
        for (int i = 0; i < slot::count + 2; ++i)
            table[i] = originalTable[i - 2];
        for (const SlotReplacement& changed : replacements)
            table[changed.index + 2] = changed.replacement;
    }
    tablePointer = table + 2;
    return addOn;
}

#define BROKEN_FACTORY(index, replacement)                                                         \
    extern "C" __attribute__((visibility("default"))) IGenericEditorPluginInterface*               \
    ardo5_factory()                                                                                \
    {                                                                                              \
        return patchedAddOn({{index, reinterpret_cast<void*>(replacement)}});                      \
    }
