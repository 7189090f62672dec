/*
 * Keeps the list of open windows as an array in one group of an INI file, next to a format number.
 * Loading first decides whether the file as a whole can be used, then judges each entry on its
 * own, so one damaged entry costs only itself. The verdict on the file is remembered in the store
 * and obeyed by saving, so load() has to run before save() for a foreign file to be left alone.
 */
#include "patchhost/SettingsStore.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "patchhost/Diagnostics.h"
#include "patchhost/HostCatalogue.h"

namespace {

const QString group = QStringLiteral("patchhost");
const QString formatKey = QStringLiteral("format");
const QString windowsKey = QStringLiteral("windows");
const QString kindKey = QStringLiteral("kind");
const QString privateDataKey = QStringLiteral("privateData");
const QString xKey = QStringLiteral("x");
const QString yKey = QStringLiteral("y");
// Written by save() and required by problemWith(): with another number here, files written until
// now are refused and no longer changed.
constexpr int format = 1;

// The entry's position; none when it has none or not as two numbers, and the window is placed
// as a new one is.
std::optional<QPoint> positionOf(const QSettings& entry)
{
    // A missing key reads as empty text, which is no number, so it is told apart from a real 0.
    // Negative positions are numbers too and pass.
    bool xIsNumber = false;
    bool yIsNumber = false;
    const int x = entry.value(xKey).toString().toInt(&xIsNumber);
    const int y = entry.value(yKey).toString().toInt(&yIsNumber);
    if (!xIsNumber || !yIsNumber)
        return std::nullopt;
    return QPoint(x, y);
}

} // namespace

QString SettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/patchhost/patchhost.ini");
}

std::vector<SavedWindow> SettingsStore::load(const HostCatalogue& catalogue)
{
    std::vector<SavedWindow> windows;
    // Entries are added only after the checks on the whole file have passed, so a problem never
    // comes with a partly filled list.
    const QString problem = problemWith(catalogue, &windows);
    if (problem.isEmpty())
        return windows;
    // Nothing sets this back: after one refusal this store saves nothing more, even if a later
    // load() succeeds.
    usable_ = false;
    reportWarning(QStringLiteral("ignoring settings file %1: %2; it will not be changed")
                      .arg(path_, problem));
    return {};
}

QString SettingsStore::problemWith(const HostCatalogue& catalogue,
                                   std::vector<SavedWindow>* windows) const
{
    const QFileInfo file(path_);
    // A missing or empty file is no problem, so the store stays usable and the first save can fill
    // it. A directory gets past this test and is refused by the next.
    if (!file.exists() || (file.isFile() && file.size() == 0))
        return {};
    if (!file.isFile() || !file.isReadable())
        return QStringLiteral("not a readable file");

    QSettings settings(path_, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("not in INI format");
    settings.beginGroup(group);
    if (!settings.contains(formatKey))
        return QStringLiteral("not a patchhost settings file");
    // Compared as text, so the match is exact: "1" is accepted, "01" is not.
    if (settings.value(formatKey).toString() != QString::number(format))
        return QStringLiteral("unknown format %1").arg(settings.value(formatKey).toString());

    // Without a stored array the count is 0, which gives an empty list and no problem.
    const int count = settings.beginReadArray(windowsKey);
    for (int i = 0; i < count; ++i) {
        // Points the plain keys at this entry; damageOf() and positionOf() read whichever entry is
        // set here. The index starts at 0, while the file and the warning below count from 1.
        settings.setArrayIndex(i);
        const QString damage = damageOf(settings, catalogue);
        if (damage.isEmpty()) {
            // The private data is the window's own: handed back as the file gives it, which for
            // a number the window saved is its text.
            windows->push_back({settings.value(kindKey).toInt(), settings.value(privateDataKey),
                                positionOf(settings)});
        } else {
            // The file is ours: the next save writes it again without this entry.
            reportWarning(QStringLiteral("settings file %1: dropping window %2, which %3")
                              .arg(path_)
                              .arg(i + 1)
                              .arg(damage));
        }
    }
    return {};
}

QString SettingsStore::damageOf(const QSettings& entry, const HostCatalogue& catalogue)
{
    bool kindIsNumber = false;
    const QString kindText = entry.value(kindKey).toString();
    const int kind = kindText.toInt(&kindIsNumber);
    // Text that is no number converts to 0, which could be a kind on offer, so the flag is tested
    // before the catalogue.
    if (!kindIsNumber || !catalogue.find(kind))
        return QStringLiteral("has no editor kind the module offers (kind \"%1\")").arg(kindText);
    // Whatever the window saved is kept, even nothing (an invalid variant is written as such);
    // only an entry that lost the key is damaged.
    if (!entry.contains(privateDataKey))
        return QStringLiteral("has no private data");
    return {};
}

void SettingsStore::save(const std::vector<SavedWindow>& windows)
{
    if (!usable_)
        return;
    QSettings settings(path_, QSettings::IniFormat);
    // Old entries would otherwise survive: after three windows, saving one would leave the keys of
    // the second and third, and a window without a position would take over the x and y last
    // stored at its index. Other groups in the file are kept.
    settings.remove(group);
    settings.beginGroup(group);
    settings.setValue(formatKey, format);
    settings.beginWriteArray(windowsKey, int(windows.size()));
    for (int i = 0; i < int(windows.size()); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(kindKey, windows[i].kind);
        settings.setValue(privateDataKey, windows[i].privateData);
        // Without a position neither key is written, and positionOf() then finds none on the next
        // load.
        if (const std::optional<QPoint>& position = windows[i].position) {
            settings.setValue(xKey, position->x());
            settings.setValue(yKey, position->y());
        }
    }
    settings.endArray();
    settings.endGroup();
    // Writes to disk now, so that the status below tells how the writing went; left to the
    // destructor, a failure would go unreported.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        reportWarning(QStringLiteral("could not write settings file %1").arg(path_));
}
