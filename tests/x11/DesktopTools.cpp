#include "DesktopTools.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

namespace {

// Runs `program` to its end within 20 seconds; its standard output, or an empty string.
QString run(const QString& program, const QStringList& arguments)
{
    const std::string command = (program + ' ' + arguments.join(' ')).toStdString();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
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
    const QString found =
        xdotool({"search", "--sync", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title)});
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

bool within5s(const std::function<bool()>& done)
{
    for (int waited = 0; waited < 5000 && !done(); waited += 50)
        QTest::qWait(50);
    return done();
}

bool showsPageTabs(const QString& application)
{
    // Quietly: until the application has registered, the script finds none and says so.
    return within5s([&] {
        QProcess script;
        script.start(qEnvironmentVariable("PATCHEDITOR_ATSPI_PYTHON"),
                     {QStringLiteral(PAGE_TABS_SCRIPT), application});
        return script.waitForFinished(20000) && script.exitCode() == 0 &&
               !script.readAllStandardOutput().trimmed().isEmpty();
    });
}

QString selectedPageTab(const QString& application)
{
    for (const QString& line :
         readAtSpi(QStringLiteral(PAGE_TABS_SCRIPT), {application}).split('\n')) {
        if (line.contains(QLatin1String("\tselected")))
            return line.section(QLatin1Char('\t'), 0, 0);
    }
    return {};
}
