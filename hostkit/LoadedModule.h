#pragma once

#include <string>

#include <patcheditor/IGenericEditorPluginInterface.h>

// A module loaded with dlopen as a host loads it (once per process, never unloaded). factory() is
// its ardo5_factory. The kit names no module of its own: a program that loads the module its
// build made is given PATCHEDITOR_MODULE_PATH (the test support library and the benchmarks are),
// and instance() loads that one.
class LoadedModule {
public:
    static LoadedModule& instance();

    Ardo5Factory factory() const { return factory_; }
    const std::string& error() const { return error_; }
    static const char* path();

private:
    explicit LoadedModule(const char* path);
    Ardo5Factory factory_ = nullptr;
    std::string error_;
};

#ifdef PATCHEDITOR_MODULE_PATH
inline const char* LoadedModule::path()
{
    return PATCHEDITOR_MODULE_PATH;
}

inline LoadedModule& LoadedModule::instance()
{
    static LoadedModule module(path());
    return module;
}
#endif
