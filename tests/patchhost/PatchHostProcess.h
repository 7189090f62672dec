#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of the built patchhost program, to its end.
struct PatchHostRun {
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString err;

    // The lines of stderr that patchhost itself wrote ("patchhost: ..."), without the
    // toolkit's own messages.
    QStringList hostErrorLines() const;
};

PatchHostRun runPatchHost(const QStringList& arguments);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
