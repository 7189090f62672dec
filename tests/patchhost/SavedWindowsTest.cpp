#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "PatchHostProcess.h"

namespace {

// A saved window as another run left it: Output Patch (page 1) turned to Direct Out Patch (4).
const QByteArray outputPatchAtDirectOut = "; kept by hand\n[patchhost]\nformat=1\n"
                                          "windows\\size=1\nwindows\\1\\kind=2\n"
                                          "windows\\1\\privateData=4\n";

TEST(PatchHostSavedWindows, ReopensTheSavedWindowAtItsTabAsAWindowTurnedThereLooks)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("patchhost.ini"));
    const QString turned = dir.filePath(QStringLiteral("turned.png"));
    const QString reopened = dir.filePath(QStringLiteral("reopened.png"));

    const PatchHostRun turning = runPatchHost({"--settings", dir.filePath("none.ini"), "--open",
                                               "2", "--open", "5", "--screenshot", turned});
    ASSERT_TRUE(turning.finished);
    ASSERT_EQ(turning.exitCode, 0) << turning.err.toStdString();
    EXPECT_TRUE(turning.out.contains(QStringLiteral("tab 4, Direct Out Patch")));

    // No --open: the only window is the saved one, reopened for Output Patch, whose page would
    // be 1 were its tab not given back.
    writeFile(settings, outputPatchAtDirectOut);
    const PatchHostRun reopening = runPatchHost({"--settings", settings, "--screenshot", reopened});
    ASSERT_TRUE(reopening.finished);
    ASSERT_EQ(reopening.exitCode, 0) << reopening.err.toStdString();
    EXPECT_TRUE(reopening.out.contains(QStringLiteral("tab 4, Direct Out Patch")))
        << reopening.out.toStdString();
    EXPECT_TRUE(reopening.hostErrorLines().isEmpty()) << reopening.err.toStdString();

    QImage before;
    QImage after;
    ASSERT_TRUE(before.load(turned, "PNG"));
    ASSERT_TRUE(after.load(reopened, "PNG"));
    EXPECT_EQ(after, before) << "the reopened window does not look as it was left";
}

// The add-on's call order: the saved data is handed back straight after the window is made and
// attached, with no turn of the loop waited for in between. It goes back as the file keeps it, the
// tab's number as text, and the window reads back its tab.
TEST(PatchHostSavedWindows, SavedTabIsGivenBackRightAfterOpeningAndStands)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("patchhost.ini"));
    writeFile(settings, "[patchhost]\nformat=1\nwindows\\size=1\n"
                        "windows\\1\\kind=2\nwindows\\1\\privateData=4\n");

    const PatchHostRun run =
        runPatchHost({"--trace", "--settings", settings, "--screenshot", dir.filePath("shot.png")});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("tab 4, Direct Out Patch")))
        << run.out.toStdString();

    QStringList calls;
    for (const QString& line : run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("patchhost.calls: ")))
            calls << line.mid(17);
    }
    const qsizetype opened = calls.indexOf(QStringLiteral("CreateEditorWindow(2) -> window, S_OK"));
    ASSERT_GE(opened, 0) << run.err.toStdString();
    EXPECT_EQ(calls.mid(opened, 6),
              (QStringList{"CreateEditorWindow(2) -> window, S_OK",
                           "GetEditorExtensions(window) -> extensions, S_OK",
                           "EditorWindowAttached: Patch Editor", "SetHostFrame -> S_OK",
                           "SetPrivateData(\"4\") -> S_OK", "GetPrivateData -> 4, S_OK"}))
        << run.err.toStdString();
}

// Only a session the user leaves saves: a screenshot or the catalogue, run without --settings as
// a script runs them, leaves the user's settings file byte for byte as it was, and makes none
// where there was none.
TEST(PatchHostSavedWindows, ScreenshotsAndTheCatalogueLeaveTheUsersSettingsAsTheyWere)
{
    QTemporaryDir config;
    QProcessEnvironment environment = patchHostEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    const QString settings = config.filePath(QStringLiteral("patchhost/patchhost.ini"));
    const QStringList screenshot{"--open", "3", "--screenshot", config.filePath("shot.png")};

    const PatchHostRun withoutFile = runPatchHost(screenshot, environment);
    ASSERT_TRUE(withoutFile.finished);
    ASSERT_EQ(withoutFile.exitCode, 0) << withoutFile.err.toStdString();
    EXPECT_FALSE(QFile::exists(settings)) << "a screenshot made a settings file";

    ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("patchhost"))));
    writeFile(settings, outputPatchAtDirectOut);
    const PatchHostRun turningTheSaved = runPatchHost(screenshot, environment);
    ASSERT_TRUE(turningTheSaved.finished);
    ASSERT_EQ(turningTheSaved.exitCode, 0) << turningTheSaved.err.toStdString();
    EXPECT_TRUE(turningTheSaved.out.contains(QStringLiteral("tab 2, Input Insert Patch")))
        << turningTheSaved.out.toStdString();
    EXPECT_EQ(readFile(settings), outputPatchAtDirectOut);

    const PatchHostRun list = runPatchHost({QStringLiteral("--list")}, environment);
    ASSERT_TRUE(list.finished);
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_EQ(readFile(settings), outputPatchAtDirectOut);
}

// One file the host must refuse. `reason` is the wording expected after the path in the warning.
struct UnusableFile {
    const char* what;
    QByteArray contents;
    const char* reason;
};

TEST(PatchHostSavedWindows, UnusableFileIsIgnoredWithOneWarningAndLeftUnchanged)
{
    const UnusableFile cases[] = {
        {"binary garbage", QByteArray("\x00\x01\x02\xff\xfe garbage\n[", 16), "not in INI format"},
        {"another program's", "[General]\ntheme=dark\nrecent=a.txt\n",
         "not a patchhost settings file"},
        {"a later format", "[patchhost]\nformat=7\n", "unknown format \"7\""},
        {"lines that are not INI before our group",
         "PK\x03\x04 not ini\n[patchhost]\nformat=1\nwindows\\1\\kind=2\n"
         "windows\\1\\privateData=1\n",
         "not in INI format"},
    };
    for (const UnusableFile& unusable : cases) {
        SCOPED_TRACE(unusable.what);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("patchhost.ini"));
        const QString shot = dir.filePath(QStringLiteral("shot.png"));
        writeFile(settings, unusable.contents);

        const PatchHostRun run =
            runPatchHost({"--settings", settings, "--open", "4", "--screenshot", shot});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_EQ(run.hostErrorLines().size(), 1) << run.err.toStdString();
        EXPECT_EQ(run.hostErrorLines().first(),
                  QStringLiteral("patchhost: warning: ignoring settings file %1: %2; it will not "
                                 "be changed")
                      .arg(settings, QLatin1String(unusable.reason)));
        EXPECT_TRUE(run.out.contains(QStringLiteral("tab 3, Output Insert Patch")));
        EXPECT_TRUE(QImage(shot).size() == QSize(860, 594));
        EXPECT_EQ(readFile(settings), unusable.contents);
    }
}

// The host judges an entry by its kind alone; private data that names no tab goes back to the
// window all the same, which reads back what it makes of it. The entries it cannot open are named
// in one warning and stay in the file.
TEST(PatchHostSavedWindows, EntriesOfKindsTheModuleLacksAreKeptTheOthersGetTheirDataBack)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("patchhost.ini"));
    // Five windows: Output Patch at DIRECT OUT PATCH, a kind the module lacks, Input Insert Patch
    // with text that is no number, an entry without private data, and Patch List at INPUT INSERT
    // PATCH.
    const QByteArray damaged = "[patchhost]\nformat=1\nwindows\\size=5\n"
                               "windows\\1\\kind=2\nwindows\\1\\privateData=4\n"
                               "windows\\2\\kind=9\nwindows\\2\\privateData=0\n"
                               "windows\\3\\kind=3\nwindows\\3\\privateData=page two\n"
                               "windows\\4\\kind=1\n"
                               "windows\\5\\kind=6\nwindows\\5\\privateData=2\n";
    writeFile(settings, damaged);

    const PatchHostRun run =
        runPatchHost({"--settings", settings, "--screenshot", dir.filePath("shot.png")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The patch editor counts text that is no number as tab 0.
    EXPECT_EQ(
        run.hostErrorLines(),
        (QStringList{QStringLiteral("patchhost: warning: settings file %1: not opening window "
                                    "2, which has no editor kind the module offers (kind "
                                    "\"9\"); 4, which has no private data; kept in the file")
                         .arg(settings),
                     "patchhost: warning: the saved Input Insert Patch window was given "
                     "private data \"page two\" and reads back 0"}));
    // The last window restored is the current one, the one captured.
    EXPECT_TRUE(run.out.contains(QStringLiteral("tab 2, Input Insert Patch")))
        << run.out.toStdString();

    // A screenshot writes nothing.
    EXPECT_EQ(readFile(settings), damaged);
}

TEST(PatchHostSavedWindows, SettingsPathThatIsAFolderIsIgnored)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("patchhost.ini"));
    // The path exists but is a folder, so it cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(folder));
    const PatchHostRun run = runPatchHost(
        {"--settings", folder, "--open", "1", "--screenshot", dir.filePath("shot.png")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.hostErrorLines().size(), 1) << run.err.toStdString();
    EXPECT_TRUE(run.hostErrorLines().first().contains(QLatin1String("not a readable file")));
}

// With --open the screenshot is of that window as it opens: the saved ones are not opened first.
TEST(PatchHostSavedWindows, AScreenshotOfAnOpenChoiceOpensThatWindowAlone)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("patchhost.ini"));
    writeFile(settings, outputPatchAtDirectOut);
    const PatchHostRun run = runPatchHost(
        {"--trace", "--settings", settings, "--open", "3", "--screenshot", dir.filePath("s.png")});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("tab 2, Input Insert Patch")))
        << run.out.toStdString();
    EXPECT_EQ(run.err.count(QStringLiteral("CreateEditorWindow(")), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("CreateEditorWindow(3) -> window, S_OK")));
    EXPECT_FALSE(run.err.contains(QStringLiteral("SetPrivateData"))) << run.err.toStdString();
    EXPECT_EQ(readFile(settings), outputPatchAtDirectOut);
}

// What the file holds reaches the terminal quoted, with its control characters as escapes and
// cut short, and a window list that claims entries it lacks is one warning, not one per entry.
TEST(PatchHostSavedWindows, ValuesFromTheFileReachTheTerminalQuotedAndCut)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("patchhost.ini"));
    // A kind that clears the terminal and rings its bell, and a megabyte of private data that
    // Input Insert Patch reads back as tab 0.
    const QByteArray title = "\x1b[2J\x1b[Hcleared\x07";
    const QByteArray large(1 << 20, 'A');
    writeFile(settings, "[patchhost]\nformat=1\nwindows\\size=100000000\n"
                        "windows\\1\\kind=" +
                            title +
                            "\nwindows\\1\\privateData=0\n"
                            "windows\\2\\kind=3\nwindows\\2\\privateData=" +
                            large + "\n");
    const PatchHostRun run =
        runPatchHost({"--settings", settings, "--screenshot", dir.filePath("shot.png")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.left(2000).toStdString();
    const QStringList lines = run.hostErrorLines();
    ASSERT_EQ(lines.size(), 3) << run.err.left(2000).toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("the window list says size \"100000000\" but "
                                                 "holds 2 entries; reading those")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("(kind \"\\x1b[2J\\x1b[Hcleared\\x07\")")))
        << lines[1].toStdString();
    EXPECT_TRUE(
        lines[2].contains(QStringLiteral("... (%1 characters) and reads back 0").arg(large.size())))
        << lines[2].left(300).toStdString();
    EXPECT_FALSE(run.err.contains(QChar(0x1b)));
    for (const QString& line : lines)
        EXPECT_LT(line.size(), 400) << line.left(300).toStdString();
}

} // namespace
