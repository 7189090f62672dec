#include <algorithm>

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PatchHostProcess.h"

namespace {

// Where the patch editor window shows its page: the tab bar fills the window inside the
// dialog's 11-pixel margins, and the page stack sits in the bar at (19, 42), 19 pixels from the
// bar's right and bottom edges.
const QRect pageArea(30, 53, 800, 511);
const QColor pageColour(51, 51, 51);

QStringList cellsOf(const QString& line)
{
    return line.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
}

TEST(PatchHostList, PrintsTheCatalogueAsAHeadingAndSixRows)
{
    const PatchHostRun run = runPatchHost({QStringLiteral("--list")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Without XDG_RUNTIME_DIR too, nothing that was not asked for.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7) << run.out.toStdString();
    EXPECT_EQ(cellsOf(lines[0]),
              (QStringList{"KIND", "TITLE", "MENU PATH", "SHORTCUT", "ITEM CODE", "PAGE"}));
    const char* const names[] = {"Input Patch",         "Output Patch",     "Input Insert Patch",
                                 "Output Insert Patch", "Direct Out Patch", "Patch List"};
    for (int kind = 1; kind <= 6; ++kind) {
        const QString name = QString::fromLatin1(names[kind - 1]);
        const QStringList expected{QString::number(kind),
                                   QStringLiteral("Patch Editor -") + name,
                                   QStringLiteral("&Windows[/]Patch Editor[/]") + name,
                                   kind == 1 ? QStringLiteral("Ctrl+5") : QStringLiteral("-"),
                                   QString::number(600 + kind),
                                   QString::number(kind - 1)};
        EXPECT_EQ(cellsOf(lines[kind]), expected) << "row of kind " << kind;
    }
}

TEST(PatchHostScreenshot, OutputInsertPatchIsSavedAt860By594WithItsPageFilled)
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("kind4.png"));
    const PatchHostRun run = runPatchHost(
        {"--settings", dir.filePath("settings.ini"), "--open", "4", "--screenshot", shot});
    ASSERT_TRUE(run.finished);
    // In the sanitizer build the program ends with a leak check: a leak fails the run here.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("tab 3, Output Insert Patch")))
        << run.out.toStdString();

    QImage image;
    ASSERT_TRUE(image.load(shot, "PNG"));
    EXPECT_EQ(image.size(), QSize(860, 594));

    // The page is filled: its own background at the edge, and inside it a view with rows of
    // light text on darker tones.
    EXPECT_EQ(image.pixelColor(pageArea.topLeft() + QPoint(4, 4)), pageColour);
    int lightPixels = 0;
    int otherThanPage = 0;
    for (int y = pageArea.top(); y <= pageArea.bottom(); ++y) {
        for (int x = pageArea.left(); x <= pageArea.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 170 && pixel.green() > 170 && pixel.blue() > 170)
                ++lightPixels;
            if (pixel != pageColour)
                ++otherThanPage;
        }
    }
    const int pagePixels = pageArea.width() * pageArea.height();
    EXPECT_GT(lightPixels, 1000);
    EXPECT_GT(otherThanPage, pagePixels / 2);
}

TEST(PatchHostTrace, ReportsEveryCallIntoTheAddOnAndTheAddOnsOwnTrace)
{
    QTemporaryDir dir;
    const PatchHostRun run =
        runPatchHost({"--trace", "--settings", dir.filePath("settings.ini"), "--open", "2",
                      "--screenshot", dir.filePath("shot.png")});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The calls in the order made, each once. The tab shown is read from the tab bar: the private
    // data is not asked for where nothing is saved.
    const char* const calls[] = {
        "patcheditor.addon: PatchAddOn::PatchAddOn() Constructor called - useCount: 1",
        "patchhost.calls: ardo5_factory -> add-on",
        "patchhost.calls: Initialize -> S_OK",
        "patchhost.calls: GetEditorCount -> 6 S_OK",
        "patchhost.calls: CreateEditorDescriptor(6) -> descriptor, S_OK",
        "patchhost.calls: ReleaseEditorDescriptor(6) -> S_OK",
        "patchhost.calls: CreateEditorWindow(2) -> window, S_OK",
        "patchhost.calls: GetEditorExtensions(window) -> extensions, S_OK",
        "patchhost.calls: SetHostFrame -> S_OK",
        "patcheditor.addon: PatchAddOn::Release() yields:0",
        "patchhost.calls: Release -> 0"};
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    qsizetype from = 0;
    for (const char* call : calls) {
        const qsizetype at = lines.indexOf(QLatin1String(call), from);
        EXPECT_GE(at, 0) << "missing or out of order: " << call << "\n" << run.err.toStdString();
        from = std::max(from, at + 1);
    }
}

} // namespace
