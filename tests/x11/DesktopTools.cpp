/*
 * Each helper runs an external program through run(), which blocks until it ends and reports
 * trouble as a non-fatal test failure, so callers must check for an empty result themselves.
 */
#include "DesktopTools.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// Runs `program` to its end within 20 seconds; its standard output, or an empty string.
QString run(const QString& program, const QStringList& arguments)
{
    const std::string command = (program + ' ' + arguments.join(' ')).toStdString();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        // Waiting again after the kill lets the process end before its QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << command << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0)
        << command << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString xdotool(const QStringList& arguments)
{
    return run(QStringLiteral("xdotool"), arguments).trimmed();
}

QString windowNamed(const QString& title)
{
    // --sync blocks until a window matches, so run()'s 20 seconds bound the wait; the title is
    // read as a regular expression.
    const QString found =
        xdotool({"search", "--sync", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title)});
    // Several matches arrive one id per line.
    return found.section(QLatin1Char('\n'), 0, 0);
}

void pressKeys(const QStringList& keys)
{
    xdotool(QStringList{"key", "--clearmodifiers", "--delay", "80"} + keys);
}

QString readAtSpi(const QString& script, const QStringList& arguments)
{
    return run(qEnvironmentVariable("PATCHEDITOR_ATSPI_PYTHON"), QStringList{script} + arguments);
}
