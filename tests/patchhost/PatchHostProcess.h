#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "tests/support/ProgramRun.h"

// One run of the built patchhost program, to its end.
struct PatchHostRun : ProgramRun {
    // The lines of stderr that patchhost itself wrote ("patchhost: ..."), without the
    // toolkit's own messages.
    QStringList hostErrorLines() const;
};

// The environment patchhost runs in by default: the test's own, with a short settle time so that a
// step that fails does so within seconds, and without XDG_RUNTIME_DIR, as on a headless machine.
QProcessEnvironment patchHostEnvironment();

PatchHostRun runPatchHost(const QStringList& arguments,
                          const QProcessEnvironment& environment = patchHostEnvironment());

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
