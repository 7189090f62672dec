// patchhost with a module other than the patch editor: another vendor's editor class and page
// classes of its own, which the host has no demo pages for.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "PatchHostProcess.h"

namespace {

const QString otherModule = QStringLiteral(OTHER_VENDOR_MODULE);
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

} // namespace
