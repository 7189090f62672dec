#include "ModuleLoader.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ModuleLoader::defaultPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../lib/libpatcheditor.so"));
}

bool ModuleLoader::load(const QString& path)
{
    factory_ = nullptr;
    if (!QFileInfo(path).isFile()) {
        error_ = QStringLiteral("module not found: %1").arg(path);
        return false;
    }

    // A name without a slash would send dlopen searching the library path.
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error_ = QStringLiteral("cannot load module %1: %2")
                     .arg(path, QString::fromLocal8Bit(dlerror()).simplified());
        return false;
    }

    void* symbol = dlsym(handle, "ardo5_factory");
    if (!symbol) {
        error_ = QStringLiteral("%1 is not an editor module: it has no ardo5_factory").arg(path);
        dlclose(handle);
        return false;
    }
    factory_ = reinterpret_cast<Ardo5Factory>(symbol);
    return true;
}
