#pragma once

#include <QString>

#include <patcheditor/IGenericEditorPluginInterface.h>

// Loads an editor module as the host does: dlopen, then its ardo5_factory. The library stays
// loaded for the life of the process, since windows and objects made by it may outlive any scope.
class ModuleLoader {
public:
    // The module beside the program: <dir of program>/../lib/libpatcheditor.so.
    static QString defaultPath();

    // True when the library is loaded and exports ardo5_factory; otherwise error() says why.
    bool load(const QString& path);

    Ardo5Factory factory() const { return factory_; }
    // One line, naming the path and the cause.
    const QString& error() const { return error_; }

private:
    Ardo5Factory factory_ = nullptr;
    QString error_;
};
