/*
 * Starts a child process, blocks until it ends or is killed, and returns how it ended with its
 * decoded output.
 */
#include "tests/support/ProgramRun.h"

#include <QProcess>

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    run.finished = process.waitForFinished(120000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    // A crashed program also counts as finished, so the exit status is checked too; otherwise
    // exitCode keeps its -1.
    if (run.finished && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}
