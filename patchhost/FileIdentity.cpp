/*
 * Takes a snapshot of what a path holds, so that two snapshots compared with == tell whether it
 * changed, and names what a path is when it is not a regular file. Both forms of of() end in the
 * one that takes bytes, which looks up the path itself but hashes the bytes it is handed.
 */
#include "patchhost/FileIdentity.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// A regular file's bytes; nothing is read from anything else (opening a FIFO would wait for a
// writer).
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                      : QByteArray();
}

} // namespace

QString otherThanAFile(const QString& path, bool followLink)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat found {};
    // lstat looks at a link itself and stat at what it leads to, so the symbolic link case below
    // is met only without followLink.
    if ((followLink ? stat(name.constData(), &found) : lstat(name.constData(), &found)) != 0)
        return {};
    const mode_t mode = found.st_mode;
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    return QStringLiteral("a socket");
}

FileIdentity FileIdentity::of(const QString& path)
{
    return of(path, contentsOf(path));
}

FileIdentity FileIdentity::of(const QString& path, const QByteArray& bytes)
{
    FileIdentity identity;
    const QFileInfo file(path);
    // exists() follows links, so a link whose target is gone counts as there only through
    // isSymLink().
    identity.exists = file.exists() || file.isSymLink();
    // Two absent paths compare equal, since both keep the default fields.
    if (!identity.exists)
        return identity;
    identity.isFile = file.isFile();
    if (file.isSymLink())
        identity.linkTarget = file.symLinkTarget();
    identity.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return identity;
}

bool operator==(const FileIdentity& a, const FileIdentity& b)
{
    return a.exists == b.exists && a.isFile == b.isFile && a.linkTarget == b.linkTarget &&
           a.digest == b.digest;
}
