#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of a built program, to its end, as a user or a script runs it.
struct ProgramRun {
    bool finished = false;
    // -1 when the program did not finish or crashed.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `program` with `arguments` in `environment` and waits up to two minutes (a sanitizer build
// starts slowly); a program that has not finished by then is killed.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment);
