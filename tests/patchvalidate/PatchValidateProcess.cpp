/*
 * Runs patchvalidate as a child process and gathers its exit status, output and JSON report into
 * one ValidatorRun. Both run functions meet in runValidatorIn, which reads the report before its
 * temporary folder is removed on return. The remaining helpers only build strings: library paths
 * and test names.
 */
#include "PatchValidateProcess.h"

#include <algorithm>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "tests/support/ProgramRun.h"

ValidatorRun runValidator(const QStringList& arguments, bool json,
                          const QProcessEnvironment& environment)
{
    return runValidatorIn(QString(), arguments, json, environment);
}

ValidatorRun runValidatorIn(const QString& folder, const QStringList& arguments, bool json,
                            const QProcessEnvironment& environment)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.json"));
    QStringList all = arguments;
    if (json)
        all = QStringList{QStringLiteral("--json"), report} + all;
    // env changes to the folder before it starts the program, so relative paths in the arguments
    // resolve there.
    const ProgramRun program =
        folder.isEmpty()
            ? runProgram(QStringLiteral(PATCHVALIDATE), all, environment)
            : runProgram(QStringLiteral("/usr/bin/env"),
                         QStringList{QStringLiteral("-C"), folder, QStringLiteral(PATCHVALIDATE)} +
                             all,
                         environment);
    ValidatorRun run;
    // Status stays -1 and any output is dropped.
    if (!program.finished)
        return run;
    run.status = program.exitCode;
    run.out = program.out;
    run.errors = program.err;
    QFile file(report);
    // A missing or malformed report leaves the report fields empty; status and output still stand.
    if (json && file.open(QIODevice::ReadOnly)) {
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        run.report = object;
        for (const QJsonValue& test : object.value(QStringLiteral("tests")).toArray()) {
            const QString name = test[QStringLiteral("name")].toString();
            // Under --repeat 3 a name comes three times: the maps keep its last result, while
            // order and seeds gain three entries, paired by index.
            run.results[name] = test[QStringLiteral("result")].toString();
            run.messages[name] = test[QStringLiteral("message")].toString();
            run.order << name;
            run.seeds << QString::number(test[QStringLiteral("seed")].toInteger());
        }
    }
    return run;
}

QString libraryPath(const char* name)
{
    return QStringLiteral(PATCHEDITOR_LIB_DIR "/lib%1.so").arg(QLatin1String(name));
}

std::string brokenCaseName(const char* library, const char* check)
{
    std::string name = std::string(library) + "_" + check;
    const std::string prefix = "broken_";
    // Searching from position 0 matches the prefix only at the start.
    if (name.rfind(prefix, 0) == 0)
        name.erase(0, prefix.size());
    // GoogleTest parameter names allow no dots.
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}
