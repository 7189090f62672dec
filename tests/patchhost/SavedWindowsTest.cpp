/*
 * Runs patchhost as a separate process on a settings file in a temporary folder and judges it from
 * outside: by exit code, printed lines, screenshot and what the file holds afterwards. The file is
 * either left by an earlier run or written by hand in the INI form of QSettings, and a run given
 * the same --settings path then reads it. Each test makes its own folder, so no saved window
 * carries over to another. That a run finished is asserted before its output is read, so a hang
 * shows up as one and not as missing text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include "PatchHostProcess.h"

namespace {

TEST(PatchHostSavedWindows, SecondRunReopensTheWindowAtTheTabTheFirstLeftCurrent)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("patchhost.ini"));
    const QString first = dir.filePath(QStringLiteral("first.png"));
    const QString second = dir.filePath(QStringLiteral("second.png"));

    // Opened for Output Patch (page 1), then turned to Direct Out Patch (page 4).
    const PatchHostRun opening =
        runPatchHost({"--settings", settings, "--open", "2", "--open", "5", "--screenshot", first});
    // Asserted, not just expected: the second run has only the file this one leaves to go by.
    ASSERT_TRUE(opening.finished);
    ASSERT_EQ(opening.exitCode, 0) << opening.err.toStdString();
    // Checked here too, so that a failure below points to saving or restoring and not to the turn.
    EXPECT_TRUE(opening.out.contains(QStringLiteral("tab 4, Direct Out Patch")));

    // No --open: the only window is the saved one, reopened for Output Patch, whose page would
    // be 1 were its tab not given back.
    const PatchHostRun reopening = runPatchHost({"--settings", settings, "--screenshot", second});
    ASSERT_TRUE(reopening.finished);
    ASSERT_EQ(reopening.exitCode, 0) << reopening.err.toStdString();
    EXPECT_TRUE(reopening.out.contains(QStringLiteral("tab 4, Direct Out Patch")))
        << reopening.out.toStdString();
    // A file the host wrote itself must be read back without a warning.
    EXPECT_TRUE(reopening.hostErrorLines().isEmpty()) << reopening.err.toStdString();

    QImage before;
    QImage after;
    // Both loads are asserted because two null images compare equal, and the comparison below
    // would then pass with no screenshot at all.
    ASSERT_TRUE(before.load(first, "PNG"));
    ASSERT_TRUE(after.load(second, "PNG"));
    EXPECT_EQ(after, before) << "the reopened window does not look as it was left";
}

// The add-on's call order: the saved tab is handed back straight after the window is made and
// attached, with no turn of the loop waited for in between.
TEST(PatchHostSavedWindows, SavedTabIsGivenBackRightAfterOpeningAndStands)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("patchhost.ini"));
    // QSettings keeps an array as a size key and entries numbered from 1, with a backslash between
    // the parts. Kind 2 by itself would show tab 1, so tab 4 can only come from privateData.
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
        // 17 is the length of the prefix, its trailing space included, so what is kept is the bare
        // call.
        if (line.startsWith(QLatin1String("patchhost.calls: ")))
            calls << line.mid(17);
    }
    // Matches a whole entry, and gives -1 when the window was never opened.
    const qsizetype opened = calls.indexOf(QStringLiteral("CreateEditorWindow(2) -> window, S_OK"));
    ASSERT_GE(opened, 0) << run.err.toStdString();
    // Six entries in a row are compared, so a further traced call in between fails the test as
    // much as a missing one. The closing GetPrivateData shows that the tab set just before it
    // stood.
    EXPECT_EQ(calls.mid(opened, 6),
              (QStringList{"CreateEditorWindow(2) -> window, S_OK",
                           "GetEditorExtensions(window) -> extensions, S_OK",
                           "EditorWindowAttached: Patch Editor", "SetHostFrame -> S_OK",
                           "SetPrivateData(4) -> S_OK", "GetPrivateData -> 4, S_OK"}))
        << run.err.toStdString();
}

// One file the host must refuse. `reason` is the wording expected after the path in the warning.
struct UnusableFile {
    const char* what;
    QByteArray contents;
    const char* reason;
};

TEST(PatchHostSavedWindows, UnusableFileIsIgnoredWithOneWarningAndLeftUnchanged)
{
    // The cases fail at successive points: no INI at all, INI without the patchhost group, and
    // that group with a format other than the 1 used elsewhere here. The first needs an explicit
    // length, as its leading zero byte would otherwise end the string at once.
    const UnusableFile cases[] = {
        {"binary garbage", QByteArray("\x00\x01\x02\xff\xfe garbage\n[", 16), "not in INI format"},
        {"another program's", "[General]\ntheme=dark\nrecent=a.txt\n",
         "not a patchhost settings file"},
        {"a later format", "[patchhost]\nformat=7\n", "unknown format 7"},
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
        // Asserted because first() below needs a list that is not empty.
        ASSERT_EQ(run.hostErrorLines().size(), 1) << run.err.toStdString();
        // Both values go in with one arg() call, so a percent sign in the path cannot be taken for
        // a place marker.
        EXPECT_EQ(run.hostErrorLines().first(),
                  QStringLiteral("patchhost: warning: ignoring settings file %1: %2; it will not "
                                 "be changed")
                      .arg(settings, QLatin1String(unusable.reason)));
        // The refused file does not stop --open: kind 4 still shows its own page, 3.
        EXPECT_TRUE(run.out.contains(QStringLiteral("tab 3, Output Insert Patch")));
        // A screenshot that is missing or unreadable loads as a null image of size 0 x 0, so this
        // covers that as well.
        EXPECT_TRUE(QImage(shot).size() == QSize(860, 594));
        // The run had a window open that it could have saved, so equal bytes show that it wrote
        // nothing on the way out.
        EXPECT_EQ(readFile(settings), unusable.contents);
    }
}

TEST(PatchHostSavedWindows, DamagedEntriesAreDroppedWithAWarningEachAndTheOthersRestored)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("patchhost.ini"));
    // Four windows: Output Patch at DIRECT OUT PATCH, a kind the module lacks, a tab that is no
    // number, and Patch List at INPUT INSERT PATCH.
    writeFile(settings, "[patchhost]\nformat=1\nwindows\\size=4\n"
                        "windows\\1\\kind=2\nwindows\\1\\privateData=4\n"
                        "windows\\2\\kind=9\nwindows\\2\\privateData=0\n"
                        "windows\\3\\kind=3\nwindows\\3\\privateData=left\n"
                        "windows\\4\\kind=6\nwindows\\4\\privateData=2\n");

    const PatchHostRun run =
        runPatchHost({"--settings", settings, "--screenshot", dir.filePath("shot.png")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString dropping =
        QStringLiteral("patchhost: warning: settings file %1: dropping window ").arg(settings);
    // The whole list is compared: one line for each dropped entry, in file order, and none for
    // windows 1 and 4. The numbers are those of the file's keys, counted from 1.
    EXPECT_EQ(run.hostErrorLines(),
              (QStringList{dropping + "2, which has no editor kind the module offers (kind \"9\")",
                           dropping + "3, which has no page the module shows (privateData "
                                      "\"left\")"}));
    // The last window restored is the current one, the one captured.
    EXPECT_TRUE(run.out.contains(QStringLiteral("tab 2, Input Insert Patch")))
        << run.out.toStdString();

    // The file is ours: saved again with the two windows that came back.
    const PatchHostRun again = runPatchHost(
        {"--settings", settings, "--open", "1", "--screenshot", dir.filePath("again.png")});
    ASSERT_TRUE(again.finished);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    // No warnings now: the run before has already rewritten the file without the two bad entries.
    EXPECT_TRUE(again.hostErrorLines().isEmpty()) << again.err.toStdString();
    // Opened only once the second process has ended, so it reads what that run left.
    QSettings saved(settings, QSettings::IniFormat);
    saved.beginGroup(QStringLiteral("patchhost"));
    ASSERT_EQ(saved.beginReadArray(QStringLiteral("windows")), 2);
    // Kind and tab of each window. --open 1 turns the current window, the restored kind 6, from
    // tab 2 to tab 0 and opens no third one; the kind 2 window keeps tab 4.
    const int expected[][2] = {{2, 4}, {6, 0}};
    for (int i = 0; i < 2; ++i) {
        // Indexes count from 0 here, while the keys in the file count from 1: index 0 reads
        // windows\1.
        saved.setArrayIndex(i);
        EXPECT_EQ(saved.value(QStringLiteral("kind")).toInt(), expected[i][0]) << "window " << i;
        EXPECT_EQ(saved.value(QStringLiteral("privateData")).toInt(), expected[i][1])
            << "window " << i;
    }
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

} // namespace
