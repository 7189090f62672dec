// patchhost with a module other than the patch editor: another vendor's editor class and page
// classes of its own, which the host has no demo pages for.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "PatchHostProcess.h"

namespace {

const QString otherModule = QStringLiteral(OTHER_VENDOR_MODULE);
const QString textDataModule = QStringLiteral(TEXT_DATA_MODULE);
// The class that module asks for on its page 3.
const QString pageClass = QStringLiteral("{0455B5B8-502F-4D8D-919F-369E1B12D850}");

// Saves the window of `module` at kind 4's page into `dir`; the image, or a null one.
QImage screenshotOf(const QTemporaryDir& dir, const QString& module, PatchHostRun* run)
{
    const QString shot = dir.filePath(QFileInfo(module).baseName() + QStringLiteral(".png"));
    *run = runPatchHost({"--trace", "--module", module, "--settings", dir.filePath("s.ini"),
                         "--open", "4", "--screenshot", shot});
    QImage image;
    image.load(shot, "PNG");
    return image;
}

TEST(PatchHostOtherModule, ListsItsCatalogue)
{
    const PatchHostRun run = runPatchHost({"--module", otherModule, "--list"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 7) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Patch Editor -Output Insert Patch")));
}

// The module's window frame around the host's stand-in, where the patch editor gets its demo page.
TEST(PatchHostOtherModule, ShowsAStandInForAPageClassTheHostDoesNotKnow)
{
    QTemporaryDir dir;
    PatchHostRun run;
    const QImage shot = screenshotOf(dir, otherModule, &run);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("tab 3, Output Insert Patch")))
        << run.out.toStdString();
    for (const QString& call : {QStringLiteral("CreateComponent %1 -> %1").arg(pageClass),
                                QStringLiteral("EmbedComponent %1 into page3").arg(pageClass)})
        EXPECT_TRUE(run.err.contains(call)) << call.toStdString() << "\n" << run.err.toStdString();

    PatchHostRun ours;
    const QImage demo = screenshotOf(dir, QStringLiteral(PATCHEDITOR_MODULE), &ours);
    ASSERT_EQ(ours.exitCode, 0) << ours.err.toStdString();
    ASSERT_EQ(shot.size(), QSize(860, 594));
    ASSERT_EQ(demo.size(), shot.size());
    // The same tab bar; below it another page.
    const int pageTop = 53;
    EXPECT_EQ(shot.copy(0, 0, shot.width(), pageTop), demo.copy(0, 0, demo.width(), pageTop));
    EXPECT_NE(shot.copy(0, pageTop, shot.width(), shot.height() - pageTop),
              demo.copy(0, pageTop, demo.width(), demo.height() - pageTop));
}

struct HelpCase {
    const char* name;
    QString module;
    QStringList shown;
};

// The kinds that --open takes come from the module that would be loaded, or the help says that
// they would.
TEST(PatchHostOtherModule, HelpListsTheKindsOfTheModuleNamed)
{
    const QString missing = QStringLiteral("/nonexistent/libeditor.so");
    const HelpCase cases[] = {
        {"the default module",
         QString(),
         {"Editor kinds (KIND), from the catalogue of the module ", "  1  Input Patch (page 0)",
          "  6  Patch List (page 5)"}},
        {"another vendor's",
         otherModule,
         {"from the catalogue of the module " + otherModule + ":",
          "  4  Output Insert Patch (page 3)"}},
        {"a missing module",
         missing,
         {"from the catalogue of the module " + missing + ":",
          "  none known: the kinds come from the module, which cannot serve:",
          "  module not found: " + missing}},
    };
    for (const HelpCase& help : cases) {
        SCOPED_TRACE(help.name);
        QStringList arguments{"--help"};
        if (!help.module.isEmpty())
            arguments << "--module" << help.module;
        const PatchHostRun run = runPatchHost(arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        for (const QString& line : help.shown)
            EXPECT_TRUE(run.out.contains(line)) << line.toStdString() << "\n"
                                                << run.out.toStdString();
        EXPECT_EQ(run.out.contains(QStringLiteral("Input Patch (page 0)")), help.module != missing);
    }
}

// A module whose private data is text ("tab 2"): the host learns the tab shown from the tab bar,
// hands saved text back as it was and traces it as the module gave it.
TEST(PatchHostOtherModule, CapturesAWindowWhosePrivateDataIsText)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("s.ini"));
    const QString shot = dir.filePath(QStringLiteral("text.png"));
    const PatchHostRun opened = runPatchHost(
        {"--module", textDataModule, "--settings", settings, "--open", "2", "--screenshot", shot});
    ASSERT_TRUE(opened.finished);
    EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    EXPECT_TRUE(opened.out.contains(QStringLiteral(": tab 1, "))) << opened.out.toStdString();
    QImage image;
    EXPECT_TRUE(image.load(shot, "PNG"));

    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[patchhost]\nformat=1\nwindows\\size=1\nwindows\\1\\kind=2\n"
               "windows\\1\\privateData=tab 3\n");
    file.close();
    const PatchHostRun restored = runPatchHost(
        {"--trace", "--module", textDataModule, "--settings", settings, "--screenshot", shot});
    ASSERT_TRUE(restored.finished);
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.contains(QStringLiteral(": tab 3, "))) << restored.out.toStdString();
    for (const char* call : {"patchhost.calls: SetPrivateData(\"tab 3\") -> S_OK",
                             "patchhost.calls: GetPrivateData -> \"tab 3\", S_OK"})
        EXPECT_TRUE(restored.err.split(QLatin1Char('\n')).contains(QLatin1String(call)))
            << call << "\n"
            << restored.err.toStdString();
    EXPECT_FALSE(restored.err.contains(QStringLiteral("warning"))) << restored.err.toStdString();
}

} // namespace
