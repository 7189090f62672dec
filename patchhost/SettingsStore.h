#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QList>
#include <QPoint>
#include <QString>
#include <QVariant>

#include "patchhost/FileIdentity.h"
#include "patchhost/IniComments.h"

class HostCatalogue;
class QSettings;

// Keys of a settings entry, relative to it, with their values as the file holds them.
using SettingsEntry = QList<std::pair<QString, QVariant>>;

// One editor window as it is saved: the kind it was opened for, its private data, which the host
// keeps as the window gave it and never reads, and where its frame was (none in files saved before
// positions were kept, and on platforms where the compositor places windows).
struct SavedWindow {
    int kind = 0;
    QVariant privateData;
    std::optional<QPoint> position;
    // The entry's keys that this version does not know (a later version's), written back with it.
    SettingsEntry otherKeys;
};

// What a session leaves for the next: the windows open, and the one the user closed last, to be
// opened again where it was left.
struct SavedSession {
    std::vector<SavedWindow> windows;
    std::optional<SavedWindow> lastClosed;
};

// A text store gives numbers back as text: private data that reads back as the same text as it
// was given counts as the same.
bool samePrivateData(const QVariant& readBack, const QVariant& given);
bool operator==(const SavedWindow& a, const SavedWindow& b);
bool operator==(const SavedSession& a, const SavedSession& b);

// The session, kept between runs in an INI file. A file that this program cannot use (damaged,
// foreign, of another format, a folder) is ignored with a warning and left as it is. In a file of
// ours, window entries that the module cannot open again (a kind it does not offer, no private
// data) and those beyond the windows restored stay in the file, with one warning, as do keys this
// version does not know and the comments that open the file. The file is written only when the
// session changed what it holds, and only while it is still the file read.
class SettingsStore {
public:
    // At most this many saved windows are opened again.
    static constexpr int maxRestoredWindows = 16;

    // <user config folder>/patchhost/patchhost.ini
    static QString defaultPath();

    explicit SettingsStore(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The saved session; empty when the file is missing or unusable. Each entry's kind is checked
    // against the catalogue; its private data comes back as the file holds it, unjudged: text for
    // a string, and for a number too (an INI file keeps no type for plain values). Positions are
    // clamped to what a screen can hold.
    SavedSession load(const HostCatalogue& catalogue);
    // Why the file is not written (load() found it unusable, or it changed since), or empty.
    const QString& refusal() const { return refusal_; }
    // Writes `session` where it differs from what the file holds, unless the file is refused or
    // is no longer the one read, which is then refused with a warning.
    void save(const SavedSession& session);

private:
    QString problemWith(const QByteArray& bytes, const HostCatalogue& catalogue);
    void readEntries(QSettings& settings, const HostCatalogue& catalogue);
    void writeWindow(QSettings& settings, const SavedWindow& window) const;

    QString path_;
    QString refusal_;
    // What the file held when read or last written.
    SavedSession held_;
    FileIdentity identity_;
    // The file's comments, each put back before the line it stood before when it is written.
    QList<IniComment> comments_;
    // Window entries that are not opened, written back as they were found.
    std::vector<SettingsEntry> kept_;
};
