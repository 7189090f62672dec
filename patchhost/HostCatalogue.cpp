/*
 * Reads the module's editor kinds into entries of the host's own, then answers lookups by kind or
 * page and prints them as a table. read() is the one place that talks to the add-on: for each kind
 * it asks for the descriptor, copies it and releases it before going on to the next. Entries stand
 * in ascending order of kind, with gaps where no descriptor came, so a position in the list does
 * not give the kind.
 */
#include "patchhost/HostCatalogue.h"

#include <algorithm>

#include "patchhost/Diagnostics.h"
#include "patchhost/ModuleCall.h"
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/IGenericEditorPluginInterface.h>

namespace {

EditorEntry entryFrom(int kind, const EditorDescriptor& descriptor)
{
    EditorEntry entry;
    entry.kind = kind;
    if (descriptor.title)
        entry.title = *descriptor.title;
    if (descriptor.menuPath)
        entry.menuPath = *descriptor.menuPath;
    if (descriptor.shortcut)
        entry.shortcut = *descriptor.shortcut;
    entry.itemCode = descriptor.itemCode;
    entry.pageNumber = descriptor.pageNumber;
    return entry;
}

// "1, 2, 3", or the first few of a long list and how many more there are.
QString shortList(const QStringList& items)
{
    constexpr qsizetype shown = 10;
    if (items.size() <= shown)
        return items.join(QStringLiteral(", "));
    // With 13 items this gives the first ten and then "and 3 more".
    return QStringLiteral("%1 and %2 more")
        .arg(items.mid(0, shown).join(QStringLiteral(", ")))
        .arg(items.size() - shown);
}

} // namespace

// Empty levels are dropped, so "&File[/][/]Open" gives "&File" and "Open", and an empty path gives
// an empty list, which name() tests for.
QStringList splitMenuPath(const QString& path)
{
    return path.split(QStringLiteral("[/]"), Qt::SkipEmptyParts);
}

QString withoutMnemonic(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after an "&" is copied without being looked at, which is how "A&&B"
        // becomes "A&B". An "&" that ends the text has nothing to mark and stays.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

QStringList EditorEntry::menuLevels() const
{
    return splitMenuPath(menuPath);
}

// Falls back from the last menu level to the title, and then to the number, as in "editor 3", so
// that a message has something to call the editor by.
QString EditorEntry::name() const
{
    const QStringList levels = menuLevels();
    if (!levels.isEmpty())
        return withoutMnemonic(levels.last());
    return title.isEmpty() ? QStringLiteral("editor %1").arg(kind) : title;
}

HostCatalogue HostCatalogue::read(IGenericEditorPluginInterface* addOn)
{
    HostCatalogue catalogue;
    // Stands in the log as a failure if the add-on leaves the result unwritten. The result is only
    // logged; the count alone decides how many kinds are read.
    HRESULT result = E_FAIL;
    const int count =
        inModuleCall("GetEditorCount", [&] { return addOn->GetEditorCount(&result); });
    qCInfo(hostCalls).noquote() << "GetEditorCount ->" << count << resultName(result);
    if (count > maximumEditorKinds)
        reportWarning(QStringLiteral("the module claims %1 editor kinds; patchhost reads the first "
                                     "%2, more than any menu can offer")
                          .arg(count)
                          .arg(maximumEditorKinds));

    QStringList withoutDescriptor;
    // Kinds count from 1, so a count of zero or less reads nothing, and a count of 1500 stops
    // after kind 1000.
    for (int kind = 1; kind <= std::min(count, maximumEditorKinds); ++kind) {
        // The descriptor's objects are the module's too: read under the same name.
        const ModuleCall describing("CreateEditorDescriptor", kind);
        // Set again on each pass, as it still holds what releasing the previous descriptor
        // returned.
        result = E_FAIL;
        EditorDescriptor* descriptor = addOn->CreateEditorDescriptor(kind, &result);
        qCInfo(hostCalls).nospace().noquote()
            << "CreateEditorDescriptor(" << kind << ") -> " << (descriptor ? "descriptor" : "null")
            << ", " << resultName(result);
        if (!descriptor) {
            withoutDescriptor << QString::number(kind);
            continue;
        }
        // The copy has to come before the release below, after which the descriptor is the
        // add-on's again and must not be touched.
        catalogue.entries_.push_back(entryFrom(kind, *descriptor));
        result = inModuleCall("ReleaseEditorDescriptor", kind,
                              [&] { return addOn->ReleaseEditorDescriptor(descriptor); });
        qCInfo(hostCalls).nospace().noquote()
            << "ReleaseEditorDescriptor(" << kind << ") -> " << resultName(result);
    }
    // Said once, however many there are.
    if (!withoutDescriptor.isEmpty())
        reportWarning(QStringLiteral("the module gave no descriptor for editor %1 %2")
                          .arg(withoutDescriptor.size() == 1 ? QStringLiteral("kind")
                                                             : QStringLiteral("kinds"))
                          .arg(shortList(withoutDescriptor)));
    return catalogue;
}

// The pointer leads into entries_, so it is good only while this catalogue lives; null when no
// entry has the kind.
const EditorEntry* HostCatalogue::find(int kind) const
{
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [kind](const EditorEntry& entry) { return entry.kind == kind; });
    return found == entries_.end() ? nullptr : &*found;
}

// Nothing keeps two kinds from naming the same page; the lowest kind then wins, being first in the
// list.
const EditorEntry* HostCatalogue::findByPage(int page) const
{
    auto found = std::find_if(entries_.begin(), entries_.end(), [page](const EditorEntry& entry) {
        return entry.pageNumber == page;
    });
    return found == entries_.end() ? nullptr : &*found;
}

QString HostCatalogue::table() const
{
    // The heading is a row like the others, so it counts towards the column widths, and
    // rows.front() below exists even for an empty catalogue.
    std::vector<QStringList> rows{{QStringLiteral("KIND"), QStringLiteral("TITLE"),
                                   QStringLiteral("MENU PATH"), QStringLiteral("SHORTCUT"),
                                   QStringLiteral("ITEM CODE"), QStringLiteral("PAGE")}};
    for (const EditorEntry& entry : entries_) {
        const QString shortcut = entry.shortcut.isEmpty()
                                     ? QStringLiteral("-")
                                     : entry.shortcut.toString(QKeySequence::PortableText);
        rows.push_back({QString::number(entry.kind), entry.title, entry.menuPath, shortcut,
                        QString::number(entry.itemCode), QString::number(entry.pageNumber)});
    }

    std::vector<qsizetype> widths(rows.front().size(), 0);
    for (const QStringList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row.at(column).size());
    }

    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            const bool last = column + 1 == row.size();
            // Columns are padded to their widest cell plus two spaces: where the heading "KIND" is
            // the widest, kind 7 takes six characters. The last column is left unpadded, so that
            // lines do not end in spaces.
            line += last ? row.at(column) : row.at(column).leftJustified(widths[column] + 2);
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}
