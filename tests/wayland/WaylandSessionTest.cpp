// The demo host on a Wayland compositor (weston's headless backend, run by with-weston.sh), driven
// over AT-SPI as assistive technology drives it: weston takes no simulated key presses. There the
// compositor places the windows and tells a program no position: the host keeps the saved place as
// it read it, and the tab as the window has it. A screenshot is made on Wayland as anywhere else.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "DesktopTools.h"
#include "HostOnWayland.h"

namespace {

class PatchHostOnWayland : public HostOnWayland {
protected:
    static void press(const QString& role, const QString& name)
    {
        readAtSpi(QStringLiteral(PRESS_SCRIPT), {"patchhost", role, name});
    }
};

TEST_F(PatchHostOnWayland, ASessionKeepsTheTabAndLeavesThePlaceToTheCompositor)
{
    QFile file(settingsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[patchhost]\nformat=1\nwindows\\1\\kind=2\nwindows\\1\\privateData=4\n"
               "windows\\1\\x=300\nwindows\\1\\y=200\n");
    file.close();

    host.setProcessChannelMode(QProcess::ForwardedChannels);
    host.start(QStringLiteral(PATCHHOST_PROGRAM), {QStringLiteral("--settings"), settingsPath});
    ASSERT_TRUE(host.waitForStarted());
    ASSERT_TRUE(showsPageTabs(QStringLiteral("patchhost"))) << "no editor window on the bus";
    // Output Patch's window, reopened at the tab it was left at.
    EXPECT_TRUE(within5s([] { return selectedPageTab("patchhost") == "DIRECT OUT PATCH"; }))
        << selectedPageTab("patchhost").toStdString();
    press(QStringLiteral("page tab"), QStringLiteral("PATCH LIST"));
    EXPECT_TRUE(within5s([] { return selectedPageTab("patchhost") == "PATCH LIST"; }));
    press(QStringLiteral("menu item"), QStringLiteral("Quit"));
    ASSERT_TRUE(host.waitForFinished(20000)) << "patchhost did not quit from its menu";
    EXPECT_EQ(host.exitCode(), 0);

    QSettings saved(settingsPath, QSettings::IniFormat);
    saved.beginGroup(QStringLiteral("patchhost/windows/1"));
    EXPECT_EQ(saved.value(QStringLiteral("kind")).toInt(), 2);
    EXPECT_EQ(saved.value(QStringLiteral("privateData")).toInt(), 5);
    // The place the compositor chose is not the program's to know: the saved one stays.
    EXPECT_EQ(saved.value(QStringLiteral("x")).toInt(), 300);
    EXPECT_EQ(saved.value(QStringLiteral("y")).toInt(), 200);
}

TEST_F(PatchHostOnWayland, AScreenshotShowsTheEditorKindsPageWithItsContent)
{
    const QString shot = folder.filePath(QStringLiteral("shot.png"));
    host.start(QStringLiteral(PATCHHOST_PROGRAM),
               {"--settings", settingsPath, "--open", "4", "--screenshot", shot});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_TRUE(host.readAllStandardOutput().contains("(860 x 594 pixels): tab 3, Output Insert"));
    const QImage image(shot);
    ASSERT_EQ(image.size(), QSize(860, 594));
    // The host's table on its page, below the tabs.
    bool tableShown = false;
    for (int y = 100; y < image.height() && !tableShown; y += 4)
        for (int x = 40; x < image.width() && !tableShown; x += 4)
            tableShown = image.pixelColor(x, y) == QColor(0x2a, 0x2a, 0x2a);
    EXPECT_TRUE(tableShown) << "no page content in the screenshot";
    EXPECT_FALSE(QFile::exists(settingsPath)) << "a screenshot wrote settings";
}

} // namespace
