// The settings file as the demo host keeps it, in-process against the loaded module's catalogue.
#include <gtest/gtest.h>

#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QVariant>

#include "hostkit/LoadedModule.h"
#include "patchhost/AddOnSession.h"
#include "patchhost/SettingsStore.h"

namespace {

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
