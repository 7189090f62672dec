#pragma once

#include <vector>

#include <QKeySequence>
#include <QString>
#include <QStringList>

class IGenericEditorPluginInterface;

// What the host keeps of one editor descriptor: copies, so the record itself can go back to the
// add-on at once. Text fields are empty where the descriptor held no object.
struct EditorEntry {
    int kind = 0;
    QString title;
    // As the module gives it: levels separated by "[/]", "&" before a mnemonic letter.
    QString menuPath;
    QKeySequence shortcut;
    int itemCode = 0;
    int pageNumber = 0;

    // The menu path's levels; the last names the menu item.
    QStringList menuLevels() const;
    // The editor's short name for messages: the menu item's text without its mnemonic.
    QString name() const;
};

// The add-on's editor kinds, read once at start.
class HostCatalogue {
public:
    // A menu of more editors than this is no module's real catalogue.
    static constexpr int maximumEditorKinds = 1000;

    // Asks GetEditorCount, reads the descriptor of each kind 1..count (1..maximumEditorKinds at
    // most, with a warning) and hands each back with ReleaseEditorDescriptor. A kind without a
    // descriptor is left out; one warning names them.
    static HostCatalogue read(IGenericEditorPluginInterface* addOn);

    const std::vector<EditorEntry>& entries() const { return entries_; }
    const EditorEntry* find(int kind) const;
    const EditorEntry* findByPage(int page) const;

    // The catalogue as an aligned text table with a heading row, one row per kind.
    QString table() const;

private:
    std::vector<EditorEntry> entries_;
};

QStringList splitMenuPath(const QString& path);
// "&Windows" gives "Windows"; "&&" stands for a literal "&".
QString withoutMnemonic(const QString& text);
