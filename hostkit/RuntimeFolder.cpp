/*
 * Gives the process a private runtime folder that lasts as long as the caller keeps the returned
 * object.
 */
#include "hostkit/RuntimeFolder.h"

#include <QFile>
#include <QTemporaryDir>

std::unique_ptr<QTemporaryDir> providePrivateRuntimeFolder()
{
    // A variable set to an empty string counts as unset.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        return nullptr;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}
