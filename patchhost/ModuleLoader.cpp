/*
 * Opens an editor module through openModuleLibrary and turns the kind of failure it reports into a
 * message for the user. load() sets either the factory or the error text, so its result should be
 * checked before reading one of them.
 */
#include "patchhost/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "hostkit/ModuleLibrary.h"

QString ModuleLoader::defaultPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QLatin1String(PATCHHOST_DEFAULT_MODULE));
}

bool ModuleLoader::load(const QString& path)
{
    // Cleared first, so a failed load leaves no factory from an earlier one.
    factory_ = nullptr;
    const ModuleLibrary library = openModuleLibrary(QFile::encodeName(path).toStdString());
    // simplified() folds line breaks and runs of spaces into single spaces, which keeps error() to
    // one line.
    const QString cause = QString::fromLocal8Bit(library.cause.c_str()).simplified();
    switch (library.failure) {
    case ModuleLibrary::Failure::None:
        factory_ = library.factory;
        return true;
    case ModuleLibrary::Failure::Folder:
        error_ = QStringLiteral("the module %1 is a folder, not a library").arg(path);
        return false;
    case ModuleLibrary::Failure::NotAFile:
        error_ = QStringLiteral("the module %1 is %2, not a library").arg(path, cause);
        return false;
    case ModuleLibrary::Failure::NotFound:
        error_ = QStringLiteral("module not found: %1").arg(path);
        return false;
    case ModuleLibrary::Failure::NoFactory:
        error_ = QStringLiteral("%1 is not an editor module: it has no ardo5_factory").arg(path);
        return false;
    // Both kinds share the general message below, where the cause tells them apart.
    case ModuleLibrary::Failure::NotLoadable:
    case ModuleLibrary::Failure::UnresolvedSymbol:
        break;
    }
    error_ = QStringLiteral("cannot load module %1: %2").arg(path, cause);
    return false;
}
