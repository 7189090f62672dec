#pragma once

#include <map>
#include <string>

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// patchvalidate run as a user or a build runs it, and what it answered.
struct ValidatorRun {
    int status = -1; // -1 when it did not finish or crashed
    QString out;
    QString errors;
    // From the --json report, when asked for: test name -> result, in the report's order.
    std::map<QString, QString> results;
    // Test name -> its message.
    std::map<QString, QString> messages;
    QStringList order;
    // The seed each result ran with, in the report's order.
    QStringList seeds;
    // The whole report; empty when none was written.
    QJsonObject report;
};

// Runs patchvalidate with `arguments`; with `json`, adds --json and reads the report.
// Runs in this process's environment unless given another.
ValidatorRun
runValidator(const QStringList& arguments, bool json = false,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The same, started in `folder` (through env -C).
ValidatorRun
runValidatorIn(const QString& folder, const QStringList& arguments, bool json = false,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// A test case's name for a broken module and the check it meets: "NullOutCrash_catalogue_kinds"
// of "broken_NullOutCrash" and "catalogue.kinds".
std::string brokenCaseName(const char* library, const char* check);

// A library of the build, by target name (lib<name>.so in the build's library folder).
QString libraryPath(const char* name);
