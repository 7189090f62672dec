// Loading: the file loads with every symbol resolved (the runner's probe), the factory is the
// module's own export and makes a new object per call, and at higher strictness nothing else is
// exported.
#include <cxxabi.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// From this strictness on, a toolkit's inline functions exported by the module fail the check;
// below it they are reported.
constexpr int toolkitExportsFailFrom = 9;

// The symbol as C++ writes it, or its name when it is not a C++ name.
std::string demangled(const std::string& name)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : name;
}

// The outermost scope of what a demangled name names, without template arguments: "QString" of
// "QString::~QString()", "QtPrivate" of "void QtPrivate::assertObjectType<A>(QObject*)" (a return
// type stands before a function template's name, and around it when that type is a function's),
// the name itself when it has no scope. For a free operator, the scope of its first parameter's
// type: "QString" of "operator==(QString const&, QLatin1String)".
std::string outermostScope(std::string text)
{
    for (const char* what : {"vtable for ", "typeinfo for ", "typeinfo name for ",
                             "guard variable for ", "VTT for "}) {
        if (text.rfind(what, 0) == 0)
            text.erase(0, std::strlen(what));
    }
    auto identifierAt = [&](std::size_t at) {
        std::size_t end = at;
        while (end < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        return text.substr(at, end - at);
    };
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (depth == 0 && i == start && text.compare(i, 8, "operator") == 0) {
            const std::size_t parameters =
                text.find('(', text.compare(i + 8, 2, "()") == 0 ? i + 10 : i + 8);
            if (parameters == std::string::npos)
                return {};
            std::size_t type = parameters + 1;
            if (text.compare(type, 6, "const ") == 0)
                type += 6;
            return identifierAt(type);
        }
        if (depth == 0 && c == '(' && i == start) {
            // A function returning a function: "void (&std::forward<F>(F&))(QObject*, int)".
            start = i + 1;
            while (start < text.size() && (text[start] == '&' || text[start] == '*'))
                ++start;
            i = start - 1;
        } else if (c == '<' || c == '(') {
            if (depth == 0 && c == '(')
                break;
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ' ') {
            start = i + 1; // what came before is a return type
        } else if (depth == 0 && text.compare(i, 2, "::") == 0) {
            break;
        }
    }
    return identifierAt(start);
}

// Whether a scope is Qt's (its namespaces Qt and Qt..., its classes Q..., its functions q... and
// qt_...) or the C++ library's.
bool isToolkitScope(const std::string& scope)
{
    auto upperAt = [&](std::size_t i) {
        return scope.size() > i && std::isupper(static_cast<unsigned char>(scope[i]));
    };
    if (scope.empty())
        return false;
    return scope == "std" || scope == "__gnu_cxx" || scope == "Qt" ||
           (scope.rfind("Qt", 0) == 0 && upperAt(2)) || (scope[0] == 'Q' && upperAt(1)) ||
           (scope[0] == 'q' && upperAt(1)) || scope.rfind("qt_", 0) == 0 ||
           scope.rfind("qobject_", 0) == 0;
}

// Joins the first few names, saying how many more there are.
std::string someOf(const std::vector<std::string>& names)
{
    constexpr std::size_t shown = 5;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i)
        text += (i ? ", " : "") + names[i];
    if (names.size() > shown)
        text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

// The module's own exports fail at once. A toolkit's inline functions, which a build without a
// version script emits as weak default-visibility symbols, are told apart (Qt declares its classes
// with default visibility, so -fvisibility-inlines-hidden does not hide their members): they are
// copies that do no harm while they match the toolkit the host runs, so they fail only at the
// strictest levels and are reported below.
void onlyTheFactoryIsExported(CheckContext& context)
{
    std::string error;
    const std::vector<DynamicSymbol> symbols = definedDynamicSymbols(context.module.path(), error);
    check(error.empty(), context.module.path() + ": " + error);
    // What the linker defines in every shared object.
    const char* const linkerSymbols[] = {"_init", "_fini", "_edata", "_end", "__bss_start"};
    std::vector<std::string> own;
    std::vector<std::string> toolkit;
    for (const DynamicSymbol& symbol : symbols) {
        if (symbol.name == "ardo5_factory" ||
            std::find(std::begin(linkerSymbols), std::end(linkerSymbols), symbol.name) !=
                std::end(linkerSymbols))
            continue;
        const std::string name = demangled(symbol.name);
        (symbol.weak && isToolkitScope(outermostScope(name)) ? toolkit : own).push_back(name);
    }
    check(own.empty(), "the module exports more than ardo5_factory: " + someOf(own));
    if (toolkit.empty())
        return;
    const std::string what =
        "the module exports " + std::to_string(toolkit.size()) +
        " weak inline symbols of Qt or the C++ library, which only a version script hides (Qt "
        "declares its classes with default visibility, so -fvisibility-inlines-hidden leaves "
        "their inline members exported; patcheditor_add_module gives the script): " +
        someOf(toolkit);
    check(context.strictness < toolkitExportsFailFrom, what);
    context.warn(what + " (a failure from strictness " + std::to_string(toolkitExportsFailFrom) +
                 ")");
}

} // namespace

void loadingChecks(std::vector<Check>& checks)
{
    checks.push_back({"loading.factory", "loading", 1, false,
                      "ardo5_factory is the module's export and makes a new add-on per call",
                      factoryIsTheModulesOwn});
    checks.push_back({"loading.exports", "loading", 7, false,
                      "the module defines no dynamic symbol but ardo5_factory (Qt's and the C++ "
                      "library's weak inline ones are reported, failing from strictness 9)",
                      onlyTheFactoryIsExported});
}
