// The settings file as the demo host keeps it, in-process against the loaded module's catalogue:
// the private data comes back as saved, and saving again leaves out what could not be loaded.
#include <gtest/gtest.h>

#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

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

struct KeptPrivateData {
    const char* what;
    // The entry's value as a previous run wrote it.
    const char* inFile;
    // What the window gets back: plain values as text, others with their type.
    QVariant loaded;
};

void PrintTo(const KeptPrivateData& kept, std::ostream* out)
{
    *out << kept.what;
}

class PatchHostSettingsStore : public ::testing::TestWithParam<KeptPrivateData> {
protected:
    void SetUp() override
    {
        ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
        ASSERT_TRUE(session.start(LoadedModule::instance().factory()));
    }
    void TearDown() override { EXPECT_EQ(session.finish(), 0); }

    AddOnSession session;
};

// The private data is the window's own: what it saved comes back whatever it is, even when it
// names no tab of the patch editor.
TEST_P(PatchHostSettingsStore, PrivateDataComesBackAsSavedWithoutBeingJudged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("patchhost.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("[patchhost]\nformat=1\nwindows\\size=1\nwindows\\1\\kind=3\n"
                          "windows\\1\\privateData=") +
               GetParam().inFile + '\n');
    file.close();

    SettingsStore store(path);
    const std::vector<SavedWindow> loaded = store.load(session.catalogue());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].kind, 3);
    EXPECT_EQ(loaded[0].privateData, GetParam().loaded);
    EXPECT_EQ(loaded[0].privateData.typeId(), GetParam().loaded.typeId());

    // Saved again as it came, it reads back the same.
    store.save(loaded);
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll().contains(QByteArray("privateData=") + GetParam().inFile + '\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Values, PatchHostSettingsStore,
    ::testing::Values(KeptPrivateData{"TextOfAnotherModule", "page two",
                                      QStringLiteral("page two")},
                      KeptPrivateData{"EmptyText", "", QString(QLatin1String(""))},
                      KeptPrivateData{"TabNumber", "4", QStringLiteral("4")},
                      KeptPrivateData{"NumberBeyondTheTabs", "9", QStringLiteral("9")},
                      KeptPrivateData{"NegativeNumber", "-1", QStringLiteral("-1")},
                      KeptPrivateData{"TypedValue", "@Rect(1 2 3 4)", QRect(1, 2, 3, 4)},
                      KeptPrivateData{"Nothing", "@Invalid()", QVariant()}),
    [](const ::testing::TestParamInfo<KeptPrivateData>& info) { return info.param.what; });

} // namespace
