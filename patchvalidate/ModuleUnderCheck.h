#pragma once

#include <string>
#include <vector>

#include <patcheditor/IGenericEditorPluginInterface.h>

// The module being validated, loaded as a host loads it: dlopen with every symbol resolved now,
// then its one export. Hands the code of every object that came in with it (the module and the
// libraries only it needed) to the allocation-failure injection.
class ModuleUnderCheck {
public:
    // Loads `path`. On failure, error() says why in one line and factory() is null.
    explicit ModuleUnderCheck(const std::string& path);
    ModuleUnderCheck(const ModuleUnderCheck&) = delete;
    ModuleUnderCheck& operator=(const ModuleUnderCheck&) = delete;

    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }
    Ardo5Factory factory() const { return factory_; }
    void* handle() const { return handle_; }

    // Calls the factory once and gives the add-on back: the last step of loading. Returns the
    // reason when the factory gives nothing.
    std::string probeFactory() const;

private:
    std::string path_;
    std::string error_;
    void* handle_ = nullptr;
    Ardo5Factory factory_ = nullptr;
};

// A dynamic symbol that a module defines.
struct DynamicSymbol {
    std::string name;
    // Weak or unique binding ('W', 'V' and 'u' in nm): what the compiler emits for inline
    // functions, template instances and their static data, which every object that uses them
    // carries a copy of.
    bool weak = false;
};

// The dynamic symbols that the ELF file `path` defines, or an error in `error`.
std::vector<DynamicSymbol> definedDynamicSymbols(const std::string& path, std::string& error);
