#pragma once

#include <QByteArray>
#include <QString>

// What `path` is when it is there but not a regular file: "a folder", "a character device", "a
// block device", "a FIFO", "a socket", or, unless `followLink`, "a symbolic link". Empty for a
// regular file and for a path where nothing is.
QString otherThanAFile(const QString& path, bool followLink);

// What tells that a file is still the one that was read: whether the path is there, whether it is
// a link and to where, and what the file holds. Taken again before writing, it tells a file
// edited, replaced or turned into a link meanwhile; one replaced by the same bytes is the same.
struct FileIdentity {
    // The identity of `path` now; `bytes`, when given, are its contents as already read.
    static FileIdentity of(const QString& path);
    static FileIdentity of(const QString& path, const QByteArray& bytes);

    bool exists = false;
    // A regular file (or a link to one), whose bytes the digest is of.
    bool isFile = false;
    // The link's target as it is written; empty when the path is no link.
    QString linkTarget;
    QByteArray digest;
};

bool operator==(const FileIdentity& a, const FileIdentity& b);
inline bool operator!=(const FileIdentity& a, const FileIdentity& b)
{
    return !(a == b);
}
