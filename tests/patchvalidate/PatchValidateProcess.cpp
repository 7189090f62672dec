#include "PatchValidateProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

ValidatorRun runValidator(const QStringList& arguments, bool json)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.json"));
    QStringList all = arguments;
    if (json)
        all = QStringList{QStringLiteral("--json"), report} + all;
    QProcess process;
    process.start(QStringLiteral(PATCHVALIDATE), all);
    ValidatorRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.status = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    QFile file(report);
    if (json && file.open(QIODevice::ReadOnly)) {
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (const QJsonValue& test : object.value(QStringLiteral("tests")).toArray()) {
            const QString name = test[QStringLiteral("name")].toString();
            run.results[name] = test[QStringLiteral("result")].toString();
            run.order << name;
        }
    }
    return run;
}

QString libraryPath(const char* name)
{
    return QStringLiteral(PATCHEDITOR_LIB_DIR "/lib%1.so").arg(QLatin1String(name));
}
