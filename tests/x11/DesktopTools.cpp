/*
 * Drives the desktop for the x11 and wayland tests by running command-line tools and AT-SPI
 * scripts as child processes and turning their output into strings or yes/no answers. Most calls
 * go through one runner, which blocks until the tool ends and records a test failure when it goes
 * wrong, so callers get plain values and no error codes. Polling is separate: a condition is tried
 * repeatedly while the Qt event loop turns, and each try may start a fresh process. The text built
 * from the live tab list and the text a test expects share one format, so the two can be compared
 * as strings.
 */
#include "DesktopTools.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// Runs `program` to its end within 20 seconds; its standard output, or an empty string.
QString run(const QString& program, const QStringList& arguments)
{
    const std::string command = (program + ' ' + arguments.join(' ')).toStdString();
    QProcess process;
    process.start(program, arguments);
    // This is also false when the program could not be started, so a missing tool is reported here
    // too.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << command << " did not finish";
        return {};
    }
    // A non-zero exit is recorded without stopping the test, and whatever the tool printed is
    // still returned.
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
    // The title is placed in a regular expression, anchored at both ends so that a longer title
    // does not match. --sync blocks until a match exists, bounded by the 20 seconds in run().
    const QString found =
        xdotool({"search", "--sync", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title)});
    return found.section(QLatin1Char('\n'), 0, 0);
}

namespace {

// One xdotool key chord as wtype's arguments: modifiers held (-M), the key (-k), released (-m).
QStringList wtypeChord(const QString& chord)
{
    // "ctrl+shift+Tab" becomes -M ctrl -M shift -k Tab -m shift -m ctrl: the last part is the key,
    // and modifiers are released in reverse order.
    QStringList parts = chord.split(QLatin1Char('+'));
    const QString key = parts.takeLast();
    QStringList arguments;
    for (const QString& modifier : parts)
        arguments << QStringLiteral("-M") << modifier.toLower();
    arguments << QStringLiteral("-k") << key;
    for (auto modifier = parts.crbegin(); modifier != parts.crend(); ++modifier)
        arguments << QStringLiteral("-m") << modifier->toLower();
    return arguments;
}

// The titles of the windows in sway's tree, read from its JSON.
void collectTitles(const QJsonObject& node, QStringList& titles)
{
    // The suffix matches both "con" and "floating_con"; requiring a pid leaves out containers that
    // only hold other windows.
    if (node.value(QLatin1String("type")).toString().endsWith(QLatin1String("con")) &&
        node.contains(QLatin1String("pid")))
        titles << node.value(QLatin1String("name")).toString();
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
            collectTitles(child.toObject(), titles);
}

} // namespace

void pressKeys(const QStringList& keys)
{
    // wtype is used only when WAYLAND_DISPLAY is set and DISPLAY is not; with both set, the keys
    // go through xdotool.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("DISPLAY")) {
        xdotool(QStringList{"key", "--clearmodifiers", "--delay", "80"} + keys);
        return;
    }
    for (const QString& chord : keys) {
        run(QStringLiteral("wtype"), wtypeChord(chord));
        QTest::qWait(80);
    }
}

bool swayHasWindow(const QString& title)
{
    QStringList titles;
    const QString tree = run(QStringLiteral("swaymsg"), {"-t", "get_tree", "--raw"});
    // Output that is not valid JSON gives an empty object, hence no titles and the answer false.
    collectTitles(QJsonDocument::fromJson(tree.toUtf8()).object(), titles);
    return titles.contains(title);
}

void swayFocus(const QString& title)
{
    run(QStringLiteral("swaymsg"), {QStringLiteral("[title=\"^%1$\"] focus").arg(title)});
}

QString readAtSpi(const QString& script, const QStringList& arguments)
{
    return run(qEnvironmentVariable("PATCHEDITOR_ATSPI_PYTHON"), QStringList{script} + arguments);
}

bool within5s(const std::function<bool()>& done)
{
    // Up to 100 rounds of 50 ms. The condition is evaluated once more after the loop, even when it
    // has just held, so it must bear being called repeatedly.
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
        // run() would record a failure for a non-zero exit; here that, like empty output, just
        // means another try.
        return script.waitForFinished(20000) && script.exitCode() == 0 &&
               !script.readAllStandardOutput().trimmed().isEmpty();
    });
}

QString selectedPageTab(const QString& application)
{
    for (const QString& line :
         readAtSpi(QStringLiteral(PAGE_TABS_SCRIPT), {application}).split('\n')) {
        // The leading tab ties the match to a state field, so a tab whose name contains the word
        // is not taken for the selected one.
        if (line.contains(QLatin1String("\tselected")))
            return line.section(QLatin1Char('\t'), 0, 0);
    }
    return {};
}

std::string pageTabsOverAtSpi(const QString& application)
{
    const QStringList tabs =
        readAtSpi(QStringLiteral(PAGE_TABS_SCRIPT), {application}).split('\n', Qt::SkipEmptyParts);
    return tabs.join(QStringLiteral(" | ")).replace('\t', ' ').toStdString();
}

std::string expectedPageTabs(int current)
{
    QStringList tabs = {"INPUT PATCH",         "OUTPUT PATCH",     "INPUT INSERT PATCH",
                        "OUTPUT INSERT PATCH", "DIRECT OUT PATCH", "PATCH LIST"};
    // `current` must be 0 to 5; 5 makes the last entry "PATCH LIST selected focused".
    tabs[current] += QStringLiteral(" selected focused");
    return tabs.join(QStringLiteral(" | ")).toStdString();
}

void endProgram(QProcess& program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(10000);
    }
}
