#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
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
    ASSERT_TRUE(opening.finished);
    ASSERT_EQ(opening.exitCode, 0) << opening.err.toStdString();
    EXPECT_TRUE(opening.out.contains(QStringLiteral("tab 4, Direct Out Patch")));

    // No --open: the only window is the saved one, reopened for Output Patch, whose page would
    // be 1 were its tab not given back.
    const PatchHostRun reopening = runPatchHost({"--settings", settings, "--screenshot", second});
    ASSERT_TRUE(reopening.finished);
    ASSERT_EQ(reopening.exitCode, 0) << reopening.err.toStdString();
    EXPECT_TRUE(reopening.out.contains(QStringLiteral("tab 4, Direct Out Patch")))
        << reopening.out.toStdString();
    EXPECT_TRUE(reopening.hostErrorLines().isEmpty()) << reopening.err.toStdString();

    QImage before;
    QImage after;
    ASSERT_TRUE(before.load(first, "PNG"));
    ASSERT_TRUE(after.load(second, "PNG"));
    EXPECT_EQ(after, before) << "the reopened window does not look as it was left";
}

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
        {"a later format", "[patchhost]\nformat=7\n", "unknown format 7"},
        {"a kind the module lacks",
         "[patchhost]\nformat=1\nwindows\\size=1\nwindows\\1\\kind=9\n"
         "windows\\1\\privateData=0\n",
         "window 1 has no editor kind the module offers"},
        {"a tab that is no number",
         "[patchhost]\nformat=1\nwindows\\size=1\nwindows\\1\\kind=2\n"
         "windows\\1\\privateData=left\n",
         "window 1 has no page the module shows"},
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

TEST(PatchHostSavedWindows, SettingsPathThatIsAFolderIsIgnored)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("patchhost.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const PatchHostRun run = runPatchHost(
        {"--settings", folder, "--open", "1", "--screenshot", dir.filePath("shot.png")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.hostErrorLines().size(), 1) << run.err.toStdString();
    EXPECT_TRUE(run.hostErrorLines().first().contains(QLatin1String("not a readable file")));
}

} // namespace
