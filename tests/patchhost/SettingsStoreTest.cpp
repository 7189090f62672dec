// The saved windows as the interactive session writes them again: what could not be loaded is
// left out, and a position that is not two numbers leaves the window to be placed anew.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "hostkit/LoadedModule.h"
#include "patchhost/AddOnSession.h"
#include "patchhost/SettingsStore.h"

namespace {

TEST(SettingsStore, SavingAgainLeavesOutTheEntriesThatCouldNotBeLoaded)
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    AddOnSession session;
    ASSERT_TRUE(session.start(LoadedModule::instance().factory()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("patchhost.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[patchhost]\nformat=1\nwindows\\size=3\n"
                   "windows\\1\\kind=2\nwindows\\1\\privateData=4\nwindows\\1\\x=40\n"
                   "windows\\1\\y=ten\n"
                   "windows\\2\\kind=9\nwindows\\2\\privateData=0\n"
                   "windows\\3\\kind=6\nwindows\\3\\privateData=2\nwindows\\3\\x=-30\n"
                   "windows\\3\\y=50\n");
    }
    SettingsStore store(path);
    const std::vector<SavedWindow> loaded = store.load(session.catalogue());
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].kind, 2);
    EXPECT_EQ(loaded[0].position, std::nullopt);
    EXPECT_EQ(loaded[1].kind, 6);
    EXPECT_EQ(loaded[1].position, QPoint(-30, 50));

    store.save(loaded);
    QSettings saved(path, QSettings::IniFormat);
    saved.beginGroup(QStringLiteral("patchhost"));
    ASSERT_EQ(saved.beginReadArray(QStringLiteral("windows")), 2);
    saved.setArrayIndex(0);
    EXPECT_EQ(saved.value(QStringLiteral("kind")).toInt(), 2);
    EXPECT_EQ(saved.value(QStringLiteral("privateData")).toInt(), 4);
    EXPECT_FALSE(saved.contains(QStringLiteral("x")));
    saved.setArrayIndex(1);
    EXPECT_EQ(saved.value(QStringLiteral("kind")).toInt(), 6);
    EXPECT_EQ(saved.value(QStringLiteral("x")).toInt(), -30);
    EXPECT_EQ(saved.value(QStringLiteral("y")).toInt(), 50);
    saved.endArray();
    EXPECT_EQ(session.finish(), 0);
}

} // namespace
