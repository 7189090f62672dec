/*
 * Opens a library in steps and stops at the first failure: stat sorts out what is no regular file,
 * bytesMissing compares the ELF program headers with the file's size, and only then does dlopen
 * map the file and dlsym find the factory. A failed result has a null handle and a null factory.
 * On success the handle stays open.
 */
#include "hostkit/ModuleLibrary.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// What a file that is no regular file is, said as a message says it.
const char* kindOfFile(mode_t mode)
{
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    return "a socket";
}

// How many bytes the segments that `path`, an ELF library of `size` bytes, maps need beyond the
// file's end; 0 for a file that holds them all, and for one that is no ELF file of this machine
// (dlopen tells those).
long long bytesMissing(const std::string& path, long long size)
{
    std::ifstream file(path, std::ios::binary);
    ElfW(Ehdr) header{};
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_phentsize != sizeof(ElfW(Phdr)))
        return 0;
    // The program header table must fit as well: a file cut inside it is reported short of the
    // table's end, and the table is not read.
    long long needed = static_cast<long long>(header.e_phoff) +
                       static_cast<long long>(header.e_phnum) * header.e_phentsize;
    if (needed <= size && file.seekg(std::streamoff(header.e_phoff))) {
        for (int i = 0; i < header.e_phnum; ++i) {
            ElfW(Phdr) segment{};
            if (!file.read(reinterpret_cast<char*>(&segment), sizeof segment))
                break;
            // p_filesz, not p_memsz: zeroed data takes no room in the file. A segment at offset
            // 4096 with 1000 bytes needs 5096, so a file of 5000 bytes is 96 short.
            if (segment.p_type == PT_LOAD)
                needed =
                    std::max(needed, static_cast<long long>(segment.p_offset + segment.p_filesz));
        }
    }
    return std::max(0LL, needed - size);
}

} // namespace

ModuleLibrary openModuleLibrary(const std::string& path)
{
    ModuleLibrary library;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        library.failure = ModuleLibrary::Failure::NotFound;
        return library;
    }
    if (S_ISDIR(status.st_mode)) {
        library.failure = ModuleLibrary::Failure::Folder;
        return library;
    }
    if (!S_ISREG(status.st_mode)) {
        library.failure = ModuleLibrary::Failure::NotAFile;
        library.cause = kindOfFile(status.st_mode);
        return library;
    }
    if (const long long missing = bytesMissing(path, status.st_size)) {
        library.failure = ModuleLibrary::Failure::NotLoadable;
        library.cause =
            "it is truncated, " + std::to_string(missing) + " bytes short of its segments";
        return library;
    }
    std::string file = path;
    // stat looked for a bare name in the working directory; with the folder in front dlopen opens
    // that same file, so m.so in /work becomes /work/m.so.
    if (file.find('/') == std::string::npos) {
        char folder[PATH_MAX];
        file = std::string(getcwd(folder, sizeof folder) ? folder : ".") + '/' + path;
    }
    library.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.handle) {
        const char* reason = dlerror();
        library.cause = reason ? reason : "unknown reason";
        // Drops the name only where it leads the text, with its colon and space (the 2); a reason
        // that starts with another library's name keeps it.
        if (library.cause.rfind(file + ": ", 0) == 0)
            library.cause.erase(0, file.size() + 2);
        library.failure = library.cause.find("undefined symbol") != std::string::npos
                              ? ModuleLibrary::Failure::UnresolvedSymbol
                              : ModuleLibrary::Failure::NotLoadable;
        return library;
    }
    library.factory = reinterpret_cast<Ardo5Factory>(dlsym(library.handle, "ardo5_factory"));
    // The one failure after dlopen has succeeded, so the handle is closed and cleared here.
    if (!library.factory) {
        dlclose(library.handle);
        library.handle = nullptr;
        library.failure = ModuleLibrary::Failure::NoFactory;
    }
    return library;
}
