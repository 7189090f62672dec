#include "hostkit/LoadedModule.h"

#include <dlfcn.h>

LoadedModule::LoadedModule(const char* path)
{
    handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = dlerror();
        return;
    }
    factory_ = reinterpret_cast<Ardo5Factory>(dlsym(handle_, "ardo5_factory"));
    if (!factory_)
        error_ = dlerror();
}
