#pragma once

#include <string>

#include <patcheditor/IGenericEditorPluginInterface.h>

// The built libpatcheditor.so, loaded with dlopen as a host loads it (once per process, never
// unloaded). factory() is its ardo5_factory.
class LoadedModule {
public:
    static LoadedModule& instance();

    Ardo5Factory factory() const { return factory_; }
    const std::string& error() const { return error_; }
    static const char* path();

private:
    LoadedModule();
    Ardo5Factory factory_ = nullptr;
    std::string error_;
};
