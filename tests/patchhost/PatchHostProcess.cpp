#include "PatchHostProcess.h"

#include <QFile>
#include <QProcess>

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
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PATCHHOST_PROGRAM), arguments);
    PatchHostRun run;
    // Generous: a sanitizer build starts slowly.
    run.finished = process.waitForFinished(120000);
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
