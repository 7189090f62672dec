#pragma once

#include <string>

#include <patcheditor/IGenericEditorPluginInterface.h>

// An editor module opened as a host opens it, for every tool that loads one: the path as given (a
// name without a slash is the file in the working directory, never a search of the library
// path), dlopen with every symbol resolved now and kept local, then its one export. What dlopen
// cannot be given is told before: what is no regular file, and an ELF file cut short, whose
// segments dlopen would map past the file's end (a bus error in the loading process). The
// library stays loaded for the life of the process, as objects made by it may outlive any scope.
struct ModuleLibrary {
    enum class Failure {
        None,
        NotFound,
        Folder,
        NotAFile,
        NotLoadable,
        UnresolvedSymbol,
        NoFactory
    };
    Failure failure = Failure::None;
    // For NotAFile what it is ("a character device"); for NotLoadable and UnresolvedSymbol the
    // reason (dlopen's, without the file name it starts with, or "it is truncated, N bytes short of
    // its segments").
    std::string cause;
    void* handle = nullptr;
    Ardo5Factory factory = nullptr;
};

ModuleLibrary openModuleLibrary(const std::string& path);
