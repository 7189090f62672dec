#pragma once

#include <string>

#include <patcheditor/IGenericEditorPluginInterface.h>

// An editor module opened as a host opens it, for every tool that loads one: the path as given (a
// name without a slash is the file in the working directory, never a search of the library
// path), dlopen with every symbol resolved now and kept local, then its one export. The library
// stays loaded for the life of the process, as objects made by it may outlive any scope.
struct ModuleLibrary {
    enum class Failure { None, NotFound, Folder, NotLoadable, UnresolvedSymbol, NoFactory };
    Failure failure = Failure::None;
    // dlopen's reason, without the file name it starts with; for NotLoadable and
    // UnresolvedSymbol.
    std::string cause;
    void* handle = nullptr;
    Ardo5Factory factory = nullptr;
};

ModuleLibrary openModuleLibrary(const std::string& path);
