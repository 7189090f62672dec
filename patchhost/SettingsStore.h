#pragma once

#include <vector>

#include <QString>
#include <QVariant>

class HostCatalogue;

// One editor window as it is saved: the kind it was opened for and its private data.
struct SavedWindow {
    int kind = 0;
    QVariant privateData;
};

// The open editor windows, kept between runs in an INI file. A file that this program cannot use
// (damaged, foreign, or holding windows the module does not know) is ignored with a warning and
// left as it is: nothing is written to it.
class SettingsStore {
public:
    // <user config folder>/patchhost/patchhost.ini
    static QString defaultPath();

    explicit SettingsStore(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The saved windows; none when the file is missing or unusable. Kinds and private data are
    // checked against the catalogue: a kind it lists, a page one of its kinds opens.
    std::vector<SavedWindow> load(const HostCatalogue& catalogue);
    // Replaces the saved windows, unless load() found the file unusable.
    void save(const std::vector<SavedWindow>& windows);

private:
    QString problemWith(const HostCatalogue& catalogue, std::vector<SavedWindow>* windows) const;

    QString path_;
    bool usable_ = true;
};
