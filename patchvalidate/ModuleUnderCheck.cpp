/*
 * Loads the module between two listings of the process's objects and treats what was added as the
 * module's: its code goes to ModuleAllocations, and the earlier object count to placeCrashesIn.
 * The constructor leaves either a factory and no error, or an error and a null factory.
 * definedDynamicSymbols stands apart from this: it reads the bytes of the file on disk and needs
 * nothing loaded.
 */
#include "patchvalidate/ModuleUnderCheck.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "hostkit/ModuleLibrary.h"
#include "patchvalidate/CrashCause.h"
#include "patchvalidate/alloc/ModuleAllocations.h"

namespace {

struct LoadedObject {
    std::string name;
    ElfW(Addr) base;
};

// dl_iterate_phdr takes a plain function pointer, so the lambda captures nothing and reaches the
// vector through `data`. Names are copied because they are compared after the load.
std::vector<LoadedObject> currentObjects()
{
    std::vector<LoadedObject> objects;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            static_cast<std::vector<LoadedObject>*>(data)->push_back(
                {info->dlpi_name ? info->dlpi_name : "", info->dlpi_addr});
            return 0;
        },
        &objects);
    return objects;
}

// Hands the executable segments of every object not in `before` to the allocation counter.
void countCodeOfNewObjects(const std::vector<LoadedObject>& before)
{
    struct Scan {
        const std::vector<LoadedObject>* before;
    } scan{&before};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const auto& s = *static_cast<Scan*>(data);
            // Base and name must both match for an object to count as old. A null name becomes
            // empty here just as in currentObjects; otherwise an unnamed object would look new.
            const bool old = std::any_of(s.before->begin(), s.before->end(), [&](const auto& o) {
                return o.base == info->dlpi_addr &&
                       o.name == (info->dlpi_name ? info->dlpi_name : "");
            });
            if (!old)
                ModuleAllocations::addCodeOf(*info);
            return 0;
        },
        &scan);
}

} // namespace

ModuleUnderCheck::ModuleUnderCheck(const std::string& path) : path_(path)
{
    // Has to be taken before the library is opened. With 12 objects here and 14 afterwards,
    // placeCrashesIn receives 12, and the two that follow count as the module's.
    const std::vector<LoadedObject> before = currentObjects();
    const ModuleLibrary library = openModuleLibrary(path);
    switch (library.failure) {
    case ModuleLibrary::Failure::None:
        handle_ = library.handle;
        factory_ = library.factory;
        countCodeOfNewObjects(before);
        placeCrashesIn(reinterpret_cast<const void*>(factory_), int(before.size()));
        return;
    case ModuleLibrary::Failure::NotFound:
        error_ = "no such file: " + path;
        return;
    case ModuleLibrary::Failure::Folder:
        error_ = "a folder, not a library: " + path;
        return;
    case ModuleLibrary::Failure::NotAFile:
        error_ = library.cause + ", not a library: " + path;
        return;
    case ModuleLibrary::Failure::NotLoadable:
        error_ = "not a loadable library: " + library.cause;
        return;
    case ModuleLibrary::Failure::UnresolvedSymbol:
        error_ = "unresolved symbol: " + library.cause;
        return;
    case ModuleLibrary::Failure::NoFactory:
        error_ = "the module does not export ardo5_factory";
        return;
    }
}

// Calls factory_ without testing it, so this needs a load that succeeded. An empty string means
// that the factory gave an add-on.
std::string ModuleUnderCheck::probeFactory() const
{
    IGenericEditorPluginInterface* addOn = factory_();
    if (!addOn)
        return "ardo5_factory returned null";
    addOn->Release();
    return {};
}

std::vector<DynamicSymbol> definedDynamicSymbols(const std::string& path, std::string& error)
{
    // A file that cannot be opened gives no bytes, and so ends in the same error as one that is
    // not ELF.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<DynamicSymbol> names;
    if (bytes.size() < sizeof(ElfW(Ehdr)) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) {
        error = "not an ELF file";
        return names;
    }
    ElfW(Ehdr) header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // Copies the header out, since its offset in the file need not be aligned for the struct. One
    // that would pass the end of the file comes back zeroed; its type is then SHT_NULL, which the
    // loop below skips.
    auto section = [&](std::size_t index) {
        ElfW(Shdr) s{};
        const std::size_t at = header.e_shoff + index * sizeof s;
        if (at + sizeof s <= bytes.size())
            std::memcpy(&s, bytes.data() + at, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const ElfW(Shdr) symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM)
            continue;
        // For a dynamic symbol table, sh_link is the index of the section that holds the names.
        const ElfW(Shdr) strings = section(symbols.sh_link);
        // Starts at the second entry, because ELF reserves the first as the undefined symbol. With
        // 24-byte entries, a table at offset 1024 of 72 bytes is read at 1048 and 1072, and 1096
        // ends the loop.
        for (std::size_t at = symbols.sh_offset + sizeof(ElfW(Sym));
             at + sizeof(ElfW(Sym)) <= symbols.sh_offset + symbols.sh_size &&
             at + sizeof(ElfW(Sym)) <= bytes.size();
             at += sizeof(ElfW(Sym))) {
            ElfW(Sym) symbol;
            std::memcpy(&symbol, bytes.data() + at, sizeof symbol);
            const int binding = ELF64_ST_BIND(symbol.st_info);
            const bool weak = binding == STB_WEAK || binding == STB_GNU_UNIQUE;
            // Leaves out what the module only imports, and local symbols, which other objects
            // cannot bind to.
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && !weak))
                continue;
            const std::size_t name = strings.sh_offset + symbol.st_name;
            // The name runs to its NUL byte; should the file end first, the terminator of `bytes`
            // itself stops it.
            if (name < bytes.size())
                names.push_back({bytes.c_str() + name, weak});
        }
    }
    return names;
}
