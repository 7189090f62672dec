#pragma once

#include <map>

#include <QString>
#include <QStringList>

// patchvalidate run as a user or a build runs it, and what it answered.
struct ValidatorRun {
    int status = -1; // -1 when it did not finish or crashed
    QString out;
    QString errors;
    // From the --json report, when asked for: test name -> result, in the report's order.
    std::map<QString, QString> results;
    QStringList order;
};

// Runs patchvalidate with `arguments`; with `json`, adds --json and reads the report.
ValidatorRun runValidator(const QStringList& arguments, bool json = false);

// A library of the build, by target name (lib<name>.so in the build's library folder).
QString libraryPath(const char* name);
