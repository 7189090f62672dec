/*
 * Runs xdotool synchronously for the tests, reporting its errors as gtest failures.
 */
#include "XTools.h"

#include <gtest/gtest.h>

#include <QProcess>

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // Also false when xdotool could not start; the limit ends a --sync search whose window never
    // appears.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "xdotool " << arguments.join(' ').toStdString() << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << "xdotool " << arguments.join(' ').toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString windowNamed(const QString& title)
{
    // xdotool matches a regular expression, so the anchors exclude titles merely containing this
    // one.
    const QString found =
        xdotool({"search", "--sync", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title)});
    // Several matches print one id per line.
    return found.section(QLatin1Char('\n'), 0, 0);
}

void pressKeys(const QStringList& keys)
{
    xdotool(QStringList{"key", "--clearmodifiers", "--delay", "80"} + keys);
}
