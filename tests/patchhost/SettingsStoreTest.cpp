// The settings file as the demo host keeps it, in-process against the loaded module's catalogue:
// a table of the files a user may have, files changed while the program runs, and the private
// data coming back as saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <sys/stat.h>

#include "hostkit/LoadedModule.h"
#include "patchhost/AddOnSession.h"
#include "patchhost/SettingsStore.h"

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The host's side of the add-on, for the tables of cases below.
template <typename Case> class WithAddOn : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
        ASSERT_TRUE(session.start(LoadedModule::instance().factory()));
    }
    void TearDown() override { EXPECT_EQ(session.finish(), 0); }

    AddOnSession session;
};

// The settings files a user may have, as a table: what loads from each, that a session which
// changes nothing leaves it byte for byte, and that a session which changes it keeps what this
// version does not understand, and writes nothing over a file it refused.
struct SettingsFile {
    const char* what;
    QByteArray contents;
    // The kinds of the windows opened again, in order.
    std::vector<int> kinds;
    // The position of the first of them, where the file gives one.
    std::optional<QPoint> firstPosition;
    // Window entries not opened, which stay in the file.
    int kept = 0;
    // Why the file is refused; empty when it is used.
    const char* refusal = "";
    // What this version does not understand, which a session that changes the file keeps.
    QByteArrayList keptText = {};
};

void PrintTo(const SettingsFile& file, std::ostream* out)
{
    *out << file.what;
}

QByteArray manyWindows(int count)
{
    QByteArray file = "[patchhost]\nformat=1\n";
    for (int i = 1; i <= count; ++i)
        file += "windows\\" + QByteArray::number(i) + "\\kind=" + QByteArray::number(i % 6 + 1) +
                "\nwindows\\" + QByteArray::number(i) + "\\privateData=0\n";
    return file + "windows\\size=" + QByteArray::number(count) + "\n";
}

const SettingsFile settingsFiles[] = {
    {"OursWithAComment",
     "; kept by hand\n[patchhost]\nformat=1\nwindows\\size=1\nwindows\\1\\kind=2\n"
     "windows\\1\\privateData=4\nwindows\\1\\x=40\nwindows\\1\\y=50\n",
     {2},
     QPoint(40, 50),
     0,
     "",
     {"; kept by hand\n[patchhost]"}},
    {"CommentsThroughout",
     "; kept by hand\n[patchhost]\n# the format\nformat=1\nwindows\\size=1\n"
     "; the first window\nwindows\\1\\kind=2\nwindows\\1\\privateData=4\n"
     "; where it was\n; on the left screen\nwindows\\1\\x=40\nwindows\\1\\y=50\n"
     "[other]\n; not ours\nkey=value\n; the end\n",
     {2},
     QPoint(40, 50),
     0,
     "",
     {"; kept by hand\n[patchhost]", "# the format\nformat=1",
      "; the first window\nwindows\\1\\kind=2",
      "; where it was\n; on the left screen\nwindows\\1\\x=40", "; not ours\nkey=value",
      "; the end\n"}},
    {"EntriesNotUnderstood",
     "[patchhost]\nformat=1\nwindows\\size=3\nwindows\\1\\kind=9\nwindows\\1\\privateData=0\n"
     "windows\\2\\kind=6\nwindows\\2\\privateData=2\nwindows\\2\\x=ten\n"
     "windows\\3\\kind=1\nwindows\\3\\width=400\n",
     {6},
     std::nullopt,
     2,
     "",
     {"kind=9", "width=400"}},
    {"KeysOfALaterVersion",
     "[patchhost]\nformat=1\nzoom=2\nwindows\\1\\kind=3\nwindows\\1\\privateData=2\n"
     "windows\\1\\theme=dark\n",
     {3},
     std::nullopt,
     0,
     "",
     {"zoom=2", "windows\\1\\theme=dark"}},
    {"HandWrittenWithoutSize",
     "[patchhost]\nformat=1\nwindows\\1\\kind=3\nwindows\\1\\privateData=2\n"
     "windows\\2\\kind=5\nwindows\\2\\privateData=4\n",
     {3, 5},
     std::nullopt},
    {"SizeTheEntriesDoNotBack",
     "[patchhost]\nformat=1\nwindows\\size=100000000\n",
     {},
     std::nullopt},
    {"PositionsBeyondAnyScreen",
     "[patchhost]\nformat=1\nwindows\\1\\kind=1\nwindows\\1\\privateData=0\n"
     "windows\\1\\x=2147483647\nwindows\\1\\y=-2147483648\n",
     {1},
     QPoint(1 << 20, -(1 << 20))},
    {"MoreWindowsThanAreOpened",
     manyWindows(20),
     {2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5},
     std::nullopt,
     4},
    {"Empty", "", {}, std::nullopt},
    {"AnotherProgramsFile",
     "[General]\ntheme=dark\n",
     {},
     std::nullopt,
     0,
     "not a patchhost settings file"},
    {"ALaterFormat", "[patchhost]\nformat=7\n", {}, std::nullopt, 0, "unknown format \"7\""},
    {"LinesThatAreNotIniBeforeOurGroup",
     "PK this is not ini\n[patchhost]\nformat=1\nwindows\\1\\kind=2\nwindows\\1\\privateData=1\n",
     {},
     std::nullopt,
     0,
     "not in INI format"},
    {"Binary",
     QByteArray("\x00\x01\x02\xff\xfe garbage\n[", 16),
     {},
     std::nullopt,
     0,
     "not in INI format"},
};

class SettingsFiles : public WithAddOn<SettingsFile> {
protected:
    void SetUp() override
    {
        WithAddOn::SetUp();
        path = dir.filePath(QStringLiteral("patchhost.ini"));
        writeBytes(path, GetParam().contents);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_P(SettingsFiles, LoadsWhatItCanAndWritesOnlyWhatTheSessionChanged)
{
    const SettingsFile& file = GetParam();
    SettingsStore store(path);
    const SavedSession loaded = store.load(session.catalogue());
    EXPECT_EQ(store.refusal(), QLatin1String(file.refusal));
    std::vector<int> kinds;
    for (const SavedWindow& window : loaded.windows)
        kinds.push_back(window.kind);
    EXPECT_EQ(kinds, file.kinds);
    if (!loaded.windows.empty()) {
        EXPECT_EQ(loaded.windows.front().position, file.firstPosition);
    }

    // Closing and quitting save the session: as it was loaded, it is not written at all.
    store.save(loaded);
    EXPECT_EQ(bytesOf(path), file.contents);

    SavedSession changed = loaded;
    changed.windows.push_back({4, QVariant(3), QPoint(100, 120), {}});
    changed.lastClosed = SavedWindow{1, QVariant(5), QPoint(60, 70), {}};
    store.save(changed);
    if (*file.refusal) {
        EXPECT_EQ(bytesOf(path), file.contents) << "a refused file was written";
        return;
    }
    SettingsStore again(path);
    const SavedSession reloaded = again.load(session.catalogue());
    EXPECT_TRUE(again.refusal().isEmpty()) << again.refusal().toStdString();
    std::vector<SavedWindow> expected = changed.windows;
    // Windows past the bound come back after the session's, so that the bound keeps the latter.
    expected.resize(std::min<std::size_t>(expected.size(), SettingsStore::maxRestoredWindows));
    EXPECT_TRUE(reloaded.windows == expected);
    EXPECT_TRUE(reloaded.lastClosed == changed.lastClosed);
    // What was not understood is still there, as it was.
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("patchhost/windows"));
    EXPECT_EQ(settings.childGroups().size(), qsizetype(changed.windows.size()) + file.kept);
    for (const QByteArray& text : file.keptText)
        EXPECT_TRUE(bytesOf(path).contains(text)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFiles, ::testing::ValuesIn(settingsFiles),
                         [](const ::testing::TestParamInfo<SettingsFile>& info) {
                             return info.param.what;
                         });

// What happens to the file while the program runs, done by another program or the user; `other`
// is another file of the user's.
struct FileChange {
    const char* what;
    void (*change)(const QString& path, const QString& other);
};

void PrintTo(const FileChange& change, std::ostream* out)
{
    *out << change.what;
}

const QByteArray ours = "[patchhost]\nformat=1\nwindows\\1\\kind=2\nwindows\\1\\privateData=1\n";
const QByteArray othersFile = "[General]\ntheme=dark\n";

const FileChange fileChanges[] = {
    {"EditedInPlace",
     [](const QString& path, const QString&) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write("windows\\2\\kind=3\nwindows\\2\\privateData=2\n");
     }},
    {"ReplacedByAnotherFile",
     [](const QString& path, const QString& other) {
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_TRUE(QFile::copy(other, path));
     }},
    {"ReplacedByALinkToAnotherFile",
     [](const QString& path, const QString& other) {
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_TRUE(QFile::link(other, path));
     }},
    {"Removed", [](const QString& path, const QString&) { ASSERT_TRUE(QFile::remove(path)); }},
    // Read from, a FIFO would hold the program until something writes to it.
    {"ReplacedByAFifo",
     [](const QString& path, const QString&) {
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
     }},
};

class SettingsFileChanged : public WithAddOn<FileChange> {};

// Decided again at save time: the session goes only into the file it read, still as it read it,
// and not into whatever took its place.
TEST_P(SettingsFileChanged, SinceItWasReadIsNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("patchhost.ini"));
    const QString other = dir.filePath(QStringLiteral("other.ini"));
    writeBytes(path, ours);
    writeBytes(other, othersFile);
    SettingsStore store(path);
    SavedSession session = store.load(this->session.catalogue());
    ASSERT_EQ(session.windows.size(), 1u);

    // A first save is the session's own change, after which the file is still the one read.
    session.windows.push_back({5, QVariant(4), std::nullopt, {}});
    store.save(session);
    const QByteArray written = bytesOf(path);
    ASSERT_TRUE(written.contains("kind=5")) << written.toStdString();

    GetParam().change(path, other);
    const QFileInfo after(path);
    const QByteArray changedBytes = after.isFile() ? bytesOf(path) : QByteArray();
    session.windows.pop_back();
    store.save(session);
    EXPECT_FALSE(store.refusal().isEmpty());
    EXPECT_EQ(bytesOf(other), othersFile);
    EXPECT_EQ(QFileInfo(path).exists(), after.exists());
    EXPECT_EQ(QFileInfo(path).isFile(), after.isFile());
    if (after.isFile()) {
        EXPECT_EQ(bytesOf(path), changedBytes);
    }
    // Refused once, refused for the rest of the session.
    session.windows.clear();
    store.save(session);
    EXPECT_EQ(bytesOf(other), othersFile);
}

INSTANTIATE_TEST_SUITE_P(Changes, SettingsFileChanged, ::testing::ValuesIn(fileChanges),
                         [](const ::testing::TestParamInfo<FileChange>& info) {
                             return info.param.what;
                         });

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

class PatchHostSettingsStore : public WithAddOn<KeptPrivateData> {};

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
    SavedSession loaded = store.load(session.catalogue());
    ASSERT_EQ(loaded.windows.size(), 1u);
    EXPECT_EQ(loaded.windows[0].kind, 3);
    EXPECT_EQ(loaded.windows[0].privateData, GetParam().loaded);
    EXPECT_EQ(loaded.windows[0].privateData.typeId(), GetParam().loaded.typeId());

    // Saved again as it came, beside a change of the session, it reads back the same.
    loaded.lastClosed = SavedWindow{1, QVariant(0), std::nullopt, {}};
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
