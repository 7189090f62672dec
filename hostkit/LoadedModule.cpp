/*
 * Opens the module in the constructor and keeps either its factory or a text telling why there is
 * none, using the library's own cause where given.
 */
#include "hostkit/LoadedModule.h"

#include "hostkit/ModuleLibrary.h"

LoadedModule::LoadedModule(const char* path)
{
    const ModuleLibrary library = openModuleLibrary(path);
    factory_ = library.factory;
    if (!factory_)
        error_ = library.failure == ModuleLibrary::Failure::NoFactory
                     ? std::string("no ardo5_factory in ") + path
                 : library.cause.empty() ? std::string("no such file: ") + path
                                         : library.cause;
}
