// Loading: the file loads with every symbol resolved (the runner's probe), the factory is the
// module's own export and makes a new object per call, and at higher strictness nothing else is
// exported.
#include <dlfcn.h>

#include <algorithm>

#include "patchvalidate/Check.h"
#include "patchvalidate/CheckGroups.h"
#include "patchvalidate/ModuleUnderCheck.h"

namespace {

void factoryIsTheModulesOwn(CheckContext& context)
{
    Dl_info where{};
    check(dladdr(reinterpret_cast<void*>(context.module.factory()), &where) && where.dli_fname,
          "ardo5_factory lies in no loaded object");
    void* own = dlsym(context.module.handle(), "ardo5_factory");
    Dl_info module{};
    dladdr(own, &module);
    check(where.dli_fbase == module.dli_fbase, "ardo5_factory is not defined by the module");
    IGenericEditorPluginInterface* first = context.module.factory()();
    IGenericEditorPluginInterface* second = context.module.factory()();
    check(first && second, "ardo5_factory returned null");
    check(first != second, "two factory calls gave the same object");
    check(first->AddRef() == 2 && second->AddRef() == 2,
          "a new add-on does not start with a use count of 1");
    check(first->Release() == 1 && second->Release() == 1, "Release did not count down");
    check(first->Release() == 0 && second->Release() == 0, "the last Release did not answer 0");
}

void onlyTheFactoryIsExported(CheckContext& context)
{
    std::string error;
    const std::vector<std::string> symbols = definedDynamicSymbols(context.module.path(), error);
    check(error.empty(), context.module.path() + ": " + error);
    // What the linker defines in every shared object.
    const char* const linkerSymbols[] = {"_init", "_fini", "_edata", "_end", "__bss_start"};
    std::string others;
    for (const std::string& symbol : symbols) {
        const bool expected = symbol == "ardo5_factory" ||
                              std::find(std::begin(linkerSymbols), std::end(linkerSymbols),
                                        symbol) != std::end(linkerSymbols);
        if (!expected)
            others += (others.empty() ? "" : ", ") + symbol;
    }
    check(others.empty(), "the module exports more than ardo5_factory: " + others);
}

} // namespace

void loadingChecks(std::vector<Check>& tests)
{
    tests.push_back({"loading.factory", "loading", 1, false,
                     "ardo5_factory is the module's export and makes a new add-on per call",
                     factoryIsTheModulesOwn});
    tests.push_back({"loading.exports", "loading", 7, false,
                     "the module defines no dynamic symbol but ardo5_factory",
                     onlyTheFactoryIsExported});
}
