// The patch editor window as a screen reader meets it over AT-SPI, on a real X server with real
// key presses: its accessible tree beside a plain QTabWidget program's read the same way, and what
// the reader is told gains focus as the keys walk the tabs, visit pages for the first time, go
// into a page and come back. Run by with-x-server.sh, which provides the server and the bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "DesktopTools.h"

namespace {

const QString editorTitle = QStringLiteral("Patch Editor");

// A program of the test's own, ended with the test.
class Program {
public:
    Program(const QString& path, const QStringList& arguments)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(path, arguments);
        EXPECT_TRUE(process.waitForStarted()) << path.toStdString();
    }
    // Asked to end first: the demo host hands the signal on to the process that shows its windows
    // and waits for it, so that no window of it is left for the next test to find. Killed if it
    // does not end.
    ~Program() { endProgram(process); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    QProcess process;
};

// The demo host with the patch editor opened by Ctrl+5 at Input Patch, its tab bar focused.
class EditorSession {
public:
    EditorSession()
    {
        EXPECT_TRUE(folder.isValid());
        const QString mainWindow = windowNamed(QStringLiteral("patchhost"));
        EXPECT_FALSE(mainWindow.isEmpty());
        xdotool({"windowfocus", "--sync", mainWindow});
        pressKeys({"ctrl+5"});
        const QString editorWindow = windowNamed(editorTitle);
        EXPECT_FALSE(editorWindow.isEmpty());
        xdotool({"windowfocus", "--sync", editorWindow});
    }

private:
    QTemporaryDir folder;
    Program host{QStringLiteral(PATCHHOST_PROGRAM),
                 {QStringLiteral("--settings"), folder.filePath(QStringLiteral("patchhost.ini"))}};
};

// The window's tree down to the pages as blocks, one per child of the window: the child's line
// and its children's, in order. The reference tab bar's scroll buttons are left out: they show
// only when the tabs do not fit. Their role reads "push button", and "button" with Debian 13's
// AT-SPI.
QStringList treeBlocks(const QString& tree)
{
    static const QRegularExpression button(QStringLiteral("^    (push )?button '"));
    QStringList blocks;
    for (const QString& line : tree.split('\n', Qt::SkipEmptyParts)) {
        if (button.match(line).hasMatch())
            continue;
        if (line.startsWith(QLatin1String("    ")))
            blocks.last() += QStringLiteral(" / ") + line.trimmed();
        else if (line.startsWith(QLatin1String("  ")))
            blocks << line.trimmed();
    }
    return blocks;
}

QString windowTree(const QString& application, const QString& window)
{
    return readAtSpi(QStringLiteral(WINDOW_TREE_SCRIPT), {application, window, "2"});
}

TEST(ScreenReader, EditorWindowReadsAsAQTabWidgetWithEachTabControllingItsPage)
{
    const EditorSession session;
    const QString editor = windowTree(QStringLiteral("patchhost"), editorTitle);
    // The pages are the module's placeholders, unnamed as a QTabWidget's own pages are; the
    // host's content inside them carries the names.
    EXPECT_EQ(editor.toStdString(), "filler 'Patch Editor'\n"
                                    "  page tab list 'INPUT PATCH'\n"
                                    "    page tab 'INPUT PATCH' controls ''\n"
                                    "    page tab 'OUTPUT PATCH' controls ''\n"
                                    "    page tab 'INPUT INSERT PATCH' controls ''\n"
                                    "    page tab 'OUTPUT INSERT PATCH' controls ''\n"
                                    "    page tab 'DIRECT OUT PATCH' controls ''\n"
                                    "    page tab 'PATCH LIST' controls ''\n"
                                    "  layered pane ''\n"
                                    "    filler ''\n"
                                    "    filler ''\n"
                                    "    filler ''\n"
                                    "    filler ''\n"
                                    "    filler ''\n"
                                    "    filler ''\n");

    const Program reference(QStringLiteral(REFERENCE_TABS_PROGRAM), {});
    ASSERT_FALSE(windowNamed(QStringLiteral("Reference Tabs")).isEmpty());
    QString referenceTree;
    // The reference's tree is there a moment after its window.
    for (int tries = 0; tries < 20 && !referenceTree.contains(QLatin1String("page tab list"));
         ++tries) {
        QTest::qWait(100);
        referenceTree =
            windowTree(QStringLiteral("x11_reference_tabs"), QStringLiteral("Reference Tabs"));
    }
    QStringList referenceBlocks = treeBlocks(referenceTree);
    QStringList editorBlocks =
        treeBlocks(QString(editor).remove(QRegularExpression(" controls '[^']*'")));
    ASSERT_EQ(referenceBlocks.size(), 2) << referenceTree.toStdString();
    std::sort(referenceBlocks.begin(), referenceBlocks.end());
    std::sort(editorBlocks.begin(), editorBlocks.end());
    EXPECT_EQ(editorBlocks.join('\n').toStdString(), referenceBlocks.join('\n').toStdString());
}

// What the reader is told gains focus while `steps` run, one "role: name" per line.
QStringList focusAnnouncedWhile(const std::vector<std::function<void()>>& steps,
                                const QString& lastExpected)
{
    QProcess listener;
    listener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    listener.start(qEnvironmentVariable("PATCHEDITOR_ATSPI_PYTHON"),
                   {QStringLiteral(FOCUS_EVENTS_SCRIPT)});
    EXPECT_TRUE(listener.waitForReadyRead(20000));
    EXPECT_EQ(listener.readLine().trimmed().toStdString(), "listening");
    for (const std::function<void()>& step : steps) {
        step();
        // Time for the page of a first visit to be made before the next step.
        QTest::qWait(300);
    }
    QString told;
    const QDeadlineTimer deadline(5000);
    while (!told.endsWith(lastExpected + '\n') && !deadline.hasExpired()) {
        listener.waitForReadyRead(100);
        told += QString::fromUtf8(listener.readAll()).replace('\t', QStringLiteral(": "));
    }
    listener.closeWriteChannel();
    EXPECT_TRUE(listener.waitForFinished(20000));
    told += QString::fromUtf8(listener.readAll()).replace('\t', QStringLiteral(": "));
    return told.split('\n', Qt::SkipEmptyParts);
}

// The same while `keys` are pressed, one after the other.
QStringList focusAnnouncedDuring(const QStringList& keys, const QString& lastExpected)
{
    std::vector<std::function<void()>> steps;
    for (const QString& key : keys)
        steps.push_back([key] { pressKeys({key}); });
    return focusAnnouncedWhile(steps, lastExpected);
}

// Focus is announced where it goes and nowhere else: a page's content made on its first visit
// takes its current row in silence, Tab goes into the page, and Shift+Tab back to the tab list
// names it by the current tab and ends on the tab.
TEST(ScreenReader, FocusIsAnnouncedWhereTheKeysMoveItAndNowhereElse)
{
    const EditorSession session;
    const QStringList told = focusAnnouncedDuring({"Right", "Right", "Left", "Tab", "shift+Tab"},
                                                  QStringLiteral("page tab: OUTPUT PATCH"));
    EXPECT_EQ(told.join('\n').toStdString(), "page tab: OUTPUT PATCH\n"
                                             "page tab: INPUT INSERT PATCH\n"
                                             "page tab: OUTPUT PATCH\n"
                                             "table: OUTPUT PATCH\n"
                                             "page tab list: OUTPUT PATCH\n"
                                             "page tab: OUTPUT PATCH");
}

// A switch key from inside a page to one not visited yet: while the page's content is made the
// tab bar has the focus (named as when Shift+Tab reaches it), and the focus then goes into the
// content; the empty placeholder is never named.
TEST(ScreenReader, ASwitchKeyFromInsideAPageEndsInTheNewPagesContent)
{
    const EditorSession session;
    const QStringList told =
        focusAnnouncedDuring({"Tab", "ctrl+Tab"}, QStringLiteral("table: OUTPUT PATCH"));
    EXPECT_EQ(told.join('\n').toStdString(), "table: INPUT PATCH\n"
                                             "page tab list: OUTPUT PATCH\n"
                                             "page tab: OUTPUT PATCH\n"
                                             "table: OUTPUT PATCH");
}

// The mouse on the tabs as on a QTabWidget's: a click on a tab, and the wheel over them, turn
// the page and leave the focus in the page, where it goes on into the new page's content.
TEST(ScreenReader, AClickOrTheWheelOnTheTabsLeavesTheFocusInThePage)
{
    const EditorSession session;
    const QString editor = windowNamed(editorTitle);
    // Tab n's middle in the window: the dialog's 11-pixel margin, the tab row 30 high from
    // (15, 8) in the bar, tabs 116 wide.
    const auto onTab = [](int n) {
        return QStringList{QString::number(11 + 15 + n * 116 + 58), QString::number(11 + 8 + 15)};
    };
    const std::vector<std::function<void()>> steps = {
        [] { pressKeys({"Tab"}); },
        [&] {
            xdotool(QStringList{"mousemove", "--window", editor} + onTab(1) +
                    QStringList{"click", "1"});
        },
        // Button 5: the wheel turned a notch towards the user.
        [&] {
            xdotool(QStringList{"mousemove", "--window", editor} + onTab(1) +
                    QStringList{"click", "5"});
        },
    };
    const QStringList told =
        focusAnnouncedWhile(steps, QStringLiteral("table: INPUT INSERT PATCH"));
    const QString all = told.join('\n');
    EXPECT_TRUE(told.startsWith(QStringLiteral("table: INPUT PATCH"))) << all.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("table: OUTPUT PATCH"))) << all.toStdString();
    EXPECT_EQ(told.last(), QStringLiteral("table: INPUT INSERT PATCH")) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("filler"))) << all.toStdString();
}

} // namespace
