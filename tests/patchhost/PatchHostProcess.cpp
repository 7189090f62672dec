/*
 * Runs the patchhost program for the tests, picks its own error lines out of stderr, and reads and
 * writes the files the tests use.
 */
#include "PatchHostProcess.h"

#include <QFile>

QStringList PatchHostRun::hostErrorLines() const
{
    QStringList lines;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("patchhost: ")))
            lines << line;
    }
    return lines;
}

QProcessEnvironment patchHostEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATCHHOST_SETTLE_MS"), QStringLiteral("5000"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return environment;
}

PatchHostRun runPatchHost(const QStringList& arguments, const QProcessEnvironment& environment)
{
    PatchHostRun run;
    // Fills only the base part, since runProgram() gives a ProgramRun; hostErrorLines() then works
    // on its err.
    static_cast<ProgramRun&>(run) =
        runProgram(QStringLiteral(PATCHHOST_PROGRAM), arguments, environment);
    return run;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
