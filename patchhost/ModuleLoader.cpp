#include "patchhost/ModuleLoader.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// dlerror()'s text without the file name it starts with ("<file>: file too short"), which the
// message already names.
QString loadFailure(const QByteArray& file)
{
    QByteArray cause = dlerror();
    const QByteArray prefix = file + ": ";
    if (cause.startsWith(prefix))
        cause.remove(0, prefix.size());
    return QString::fromLocal8Bit(cause).simplified();
}

} // namespace

QString ModuleLoader::defaultPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QLatin1String(PATCHHOST_DEFAULT_MODULE));
}

bool ModuleLoader::load(const QString& path)
{
    factory_ = nullptr;
    const QFileInfo info(path);
    if (info.isDir()) {
        error_ = QStringLiteral("the module %1 is a folder, not a library").arg(path);
        return false;
    }
    if (!info.isFile()) {
        error_ = QStringLiteral("module not found: %1").arg(path);
        return false;
    }

    // A name without a slash would send dlopen searching the library path.
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error_ = QStringLiteral("cannot load module %1: %2").arg(path, loadFailure(file));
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
