#include "patchhost/ModuleLoader.h"

#include <algorithm>
#include <cstring>

#include <elf.h>
#include <link.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "hostkit/ModuleLibrary.h"
#include "patchhost/FileIdentity.h"

namespace {

// How many bytes the segments that `file`, an ELF library, maps need when the file holds fewer,
// else 0. dlopen maps them without checking, and touching a page past the file's end is a bus
// error in the loading process.
qint64 bytesMissing(QFile& file)
{
    ElfW(Ehdr) header{};
    if (!file.open(QIODevice::ReadOnly) ||
        file.read(reinterpret_cast<char*>(&header), sizeof header) != sizeof header ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_phentsize != sizeof(ElfW(Phdr)))
        return 0;
    qint64 needed = qint64(header.e_phoff) + qint64(header.e_phnum) * header.e_phentsize;
    if (needed <= file.size() && file.seek(qint64(header.e_phoff))) {
        for (int i = 0; i < header.e_phnum; ++i) {
            ElfW(Phdr) segment{};
            if (file.read(reinterpret_cast<char*>(&segment), sizeof segment) != sizeof segment)
                break;
            if (segment.p_type == PT_LOAD)
                needed = std::max(needed, qint64(segment.p_offset + segment.p_filesz));
        }
    }
    return std::max<qint64>(0, needed - file.size());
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
    // Said before loading: what is no file (a folder, a device, a FIFO), and a file cut short,
    // which dlopen would meet with a bus error in this process.
    if (const QString other = otherThanAFile(path, true); !other.isEmpty()) {
        error_ = QStringLiteral("the module %1 is %2, not a library").arg(path, other);
        return false;
    }
    QFile library(path);
    if (const qint64 missing = bytesMissing(library)) {
        error_ = QStringLiteral("cannot load module %1: it is truncated, %2 bytes short of its "
                                "segments")
                     .arg(path)
                     .arg(missing);
        return false;
    }

    const ModuleLibrary opened = openModuleLibrary(QFile::encodeName(path).toStdString());
    const QString cause = QString::fromLocal8Bit(opened.cause.c_str()).simplified();
    switch (opened.failure) {
    case ModuleLibrary::Failure::None:
        factory_ = opened.factory;
        return true;
    case ModuleLibrary::Failure::Folder:
        error_ = QStringLiteral("the module %1 is a folder, not a library").arg(path);
        return false;
    case ModuleLibrary::Failure::NotFound:
        error_ = QStringLiteral("module not found: %1").arg(path);
        return false;
    case ModuleLibrary::Failure::NoFactory:
        error_ = QStringLiteral("%1 is not an editor module: it has no ardo5_factory").arg(path);
        return false;
    case ModuleLibrary::Failure::NotLoadable:
    case ModuleLibrary::Failure::UnresolvedSymbol:
        break;
    }
    error_ = QStringLiteral("cannot load module %1: %2").arg(path, cause);
    return false;
}
