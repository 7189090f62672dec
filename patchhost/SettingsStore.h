#pragma once

#include <optional>
#include <vector>

#include <QPoint>
#include <QString>
#include <QVariant>

class HostCatalogue;
class QSettings;

// One editor window as it is saved: the kind it was opened for, its private data, which the host
// keeps as the window gave it and never reads, and where its frame was (none in files saved before
// positions were kept).
struct SavedWindow {
    int kind = 0;
    QVariant privateData;
    std::optional<QPoint> position;
};

// The open editor windows, kept between runs in an INI file. A file that this program cannot use
// (damaged, foreign, of another format) is ignored with a warning and left as it is: nothing is
// written to it. In a file of ours, a window entry that the module cannot open again (a kind it
// does not offer) or that lost its private data is dropped with a warning naming it; the others
// load.
class SettingsStore {
public:
    // <user config folder>/patchhost/patchhost.ini
    static QString defaultPath();

    explicit SettingsStore(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The saved windows; none when the file is missing or unusable. Each entry's kind is checked
    // against the catalogue; its private data comes back as the file holds it, unjudged: text for
    // a string, and for a number too (an INI file keeps no type for plain values).
    std::vector<SavedWindow> load(const HostCatalogue& catalogue);
    // Replaces the saved windows, unless load() found the file unusable.
    void save(const std::vector<SavedWindow>& windows);

private:
    QString problemWith(const HostCatalogue& catalogue, std::vector<SavedWindow>* windows) const;
    // What is wrong with the entry at the settings' array index, as "has no ..."; empty if nothing.
    static QString damageOf(const QSettings& entry, const HostCatalogue& catalogue);

    QString path_;
    bool usable_ = true;
};
