#include "hostkit/ModuleLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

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
    std::string file = path;
    if (file.find('/') == std::string::npos) {
        char folder[PATH_MAX];
        file = std::string(getcwd(folder, sizeof folder) ? folder : ".") + '/' + path;
    }
    library.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.handle) {
        const char* reason = dlerror();
        library.cause = reason ? reason : "unknown reason";
        if (library.cause.rfind(file + ": ", 0) == 0)
            library.cause.erase(0, file.size() + 2);
        library.failure = library.cause.find("undefined symbol") != std::string::npos
                              ? ModuleLibrary::Failure::UnresolvedSymbol
                              : ModuleLibrary::Failure::NotLoadable;
        return library;
    }
    library.factory = reinterpret_cast<Ardo5Factory>(dlsym(library.handle, "ardo5_factory"));
    if (!library.factory) {
        dlclose(library.handle);
        library.handle = nullptr;
        library.failure = ModuleLibrary::Failure::NoFactory;
    }
    return library;
}
