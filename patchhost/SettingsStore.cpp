#include "patchhost/SettingsStore.h"

#include <algorithm>
#include <limits>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "patchhost/Diagnostics.h"
#include "patchhost/HostCatalogue.h"
#include "patchhost/IniComments.h"

namespace {

const QString group = QStringLiteral("patchhost");
const QString formatKey = QStringLiteral("format");
const QString windowsKey = QStringLiteral("windows");
const QString sizeKey = QStringLiteral("size");
const QString closedKey = QStringLiteral("closed");
const QString kindKey = QStringLiteral("kind");
const QString privateDataKey = QStringLiteral("privateData");
const QString xKey = QStringLiteral("x");
const QString yKey = QStringLiteral("y");
constexpr int format = 1;
// Far beyond any desktop, and far enough inside int that a frame's rectangle cannot overflow.
constexpr qlonglong positionLimit = 1 << 20;
// The entries a warning names one by one.
constexpr int namedEntries = 3;

// Whether every line is one an INI file has: empty, a comment, a [group] or a key=value, or
// continues the line before. QSettings skips what it cannot read, and would drop it on writing.
bool looksLikeIni(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return false;
    bool continued = false;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        const bool fits = continued || line.isEmpty() || line.startsWith(';') ||
                          line.startsWith('#') || (line.startsWith('[') && line.endsWith(']')) ||
                          line.contains('=');
        if (!fits)
            return false;
        continued = line.endsWith('\\');
    }
    return true;
}

// Puts the comments read with the file back into the file that QSettings wrote without them.
bool restoreComments(const QString& path, const QList<IniComment>& comments)
{
    if (comments.isEmpty())
        return true;
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = withIniComments(written.readAll(), comments);
    written.close();
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The entry's position, clamped; none when it has none or not as two numbers, and the window is
// placed as a new one is.
std::optional<QPoint> positionOf(const QSettings& entry)
{
    bool xIsNumber = false;
    bool yIsNumber = false;
    const qlonglong x = entry.value(xKey).toString().toLongLong(&xIsNumber);
    const qlonglong y = entry.value(yKey).toString().toLongLong(&yIsNumber);
    if (!xIsNumber || !yIsNumber)
        return std::nullopt;
    return QPoint(int(std::clamp(x, -positionLimit, positionLimit)),
                  int(std::clamp(y, -positionLimit, positionLimit)));
}

// What keeps the entry the settings are in from being opened again, as "has no ..."; empty if
// nothing.
QString damageOf(const QSettings& entry, const HostCatalogue& catalogue)
{
    bool kindIsNumber = false;
    const QString kindText = entry.value(kindKey).toString();
    const int kind = kindText.toInt(&kindIsNumber);
    if (!kindIsNumber || !catalogue.find(kind))
        return QStringLiteral("has no editor kind the module offers (kind %1)")
            .arg(quotedForTerminal(kindText));
    // Whatever the window saved is kept, even nothing (an invalid variant is written as such);
    // only an entry that lost the key is damaged.
    if (!entry.contains(privateDataKey))
        return QStringLiteral("has no private data");
    return {};
}

// The keys of the entry the settings are in, with their values; `known` left out.
SettingsEntry keysOf(const QSettings& entry, const QStringList& known = {})
{
    SettingsEntry keys;
    for (const QString& key : entry.allKeys()) {
        if (!known.contains(key))
            keys.append({key, entry.value(key)});
    }
    return keys;
}

SavedWindow windowOf(const QSettings& entry)
{
    // The private data is the window's own: handed back as the file gives it, which for a number
    // the window saved is its text.
    return {entry.value(kindKey).toInt(), entry.value(privateDataKey), positionOf(entry),
            keysOf(entry, {kindKey, privateDataKey, xKey, yKey})};
}

} // namespace

bool samePrivateData(const QVariant& readBack, const QVariant& given)
{
    return readBack == given || (readBack.canConvert<QString>() && given.canConvert<QString>() &&
                                 readBack.toString() == given.toString());
}

bool operator==(const SavedWindow& a, const SavedWindow& b)
{
    return a.kind == b.kind && samePrivateData(a.privateData, b.privateData) &&
           a.position == b.position && a.otherKeys == b.otherKeys;
}

bool operator==(const SavedSession& a, const SavedSession& b)
{
    return a.windows == b.windows && a.lastClosed == b.lastClosed;
}

QString SettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/patchhost/patchhost.ini");
}

SavedSession SettingsStore::load(const HostCatalogue& catalogue)
{
    held_ = {};
    kept_.clear();
    refusal_.clear();
    QByteArray bytes;
    QFile file(path_);
    if (QFileInfo(path_).isFile() && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    identity_ = FileIdentity::of(path_, bytes);
    comments_ = iniCommentsOf(bytes);
    const QString problem = problemWith(bytes, catalogue);
    if (problem.isEmpty())
        return held_;
    refusal_ = problem;
    held_ = {};
    kept_.clear();
    reportWarning(QStringLiteral("ignoring settings file %1: %2; it will not be changed")
                      .arg(path_, problem));
    return {};
}

QString SettingsStore::problemWith(const QByteArray& bytes, const HostCatalogue& catalogue)
{
    const QFileInfo file(path_);
    if (!file.exists() && !file.isSymLink())
        return {};
    if (!file.isFile() || !file.isReadable())
        return QStringLiteral("not a readable file");
    if (bytes.isEmpty())
        return {};

    QSettings settings(path_, QSettings::IniFormat);
    if (!looksLikeIni(bytes) || settings.status() != QSettings::NoError)
        return QStringLiteral("not in INI format");
    settings.beginGroup(group);
    if (!settings.contains(formatKey))
        return QStringLiteral("not a patchhost settings file");
    if (settings.value(formatKey).toString() != QString::number(format))
        return QStringLiteral("unknown format %1")
            .arg(quotedForTerminal(settings.value(formatKey).toString()));
    readEntries(settings, catalogue);
    return {};
}

void SettingsStore::readEntries(QSettings& settings, const HostCatalogue& catalogue)
{
    settings.beginGroup(closedKey);
    if (damageOf(settings, catalogue).isEmpty())
        held_.lastClosed = windowOf(settings);
    settings.endGroup();

    settings.beginGroup(windowsKey);
    // The entries present, whatever the size says: a hand-written list may lack it, and a size
    // that the file does not back would have every missing entry read and warned about.
    std::vector<int> indices;
    for (const QString& name : settings.childGroups()) {
        bool isNumber = false;
        const int index = name.toInt(&isNumber);
        if (isNumber && index > 0)
            indices.push_back(index);
    }
    std::sort(indices.begin(), indices.end());
    const QString size = settings.value(sizeKey).toString();
    if (settings.contains(sizeKey) && size != QString::number(indices.size()))
        reportWarning(QStringLiteral("settings file %1: the window list says size %2 but holds %3 "
                                     "entries; reading those")
                          .arg(path_, quotedForTerminal(size))
                          .arg(indices.size()));

    QStringList notOpened;
    int beyondTheBound = 0;
    for (int index : indices) {
        settings.beginGroup(QString::number(index));
        const QString damage = damageOf(settings, catalogue);
        const bool opened = damage.isEmpty() && int(held_.windows.size()) < maxRestoredWindows;
        if (opened) {
            held_.windows.push_back(windowOf(settings));
        } else {
            kept_.push_back(keysOf(settings));
            if (!damage.isEmpty())
                notOpened << QStringLiteral("%1, which %2").arg(index).arg(damage);
            else
                ++beyondTheBound;
        }
        settings.endGroup();
    }
    settings.endGroup();

    if (!notOpened.isEmpty()) {
        const qsizetype more = notOpened.size() - namedEntries;
        QString named = notOpened.mid(0, namedEntries).join(QStringLiteral("; "));
        if (more > 0)
            named += QStringLiteral("; and %1 more").arg(more);
        reportWarning(QStringLiteral("settings file %1: not opening window %2; kept in the file")
                          .arg(path_, named));
    }
    if (beyondTheBound > 0)
        reportWarning(QStringLiteral("settings file %1: opening the first %2 windows, not the %3 "
                                     "after them; kept in the file")
                          .arg(path_)
                          .arg(maxRestoredWindows)
                          .arg(beyondTheBound));
}

void SettingsStore::writeWindow(QSettings& settings, const SavedWindow& window) const
{
    settings.setValue(kindKey, window.kind);
    settings.setValue(privateDataKey, window.privateData);
    if (window.position) {
        settings.setValue(xKey, window.position->x());
        settings.setValue(yKey, window.position->y());
    }
    for (const auto& [key, value] : window.otherKeys)
        settings.setValue(key, value);
}

void SettingsStore::save(const SavedSession& session)
{
    if (!refusal_.isEmpty() || session == held_)
        return;
    // Another program may have written, replaced or removed the file since: then it is no longer
    // the file this session read, and not the session's to overwrite.
    if (FileIdentity::of(path_) != identity_) {
        refusal_ = QStringLiteral("changed since it was read");
        reportWarning(QStringLiteral("settings file %1 changed since it was read; the session is "
                                     "not saved over it")
                          .arg(path_));
        return;
    }
    {
        QSettings settings(path_, QSettings::IniFormat);
        settings.beginGroup(group);
        settings.setValue(formatKey, format);
        settings.remove(windowsKey);
        settings.beginWriteArray(windowsKey, int(session.windows.size() + kept_.size()));
        int index = 0;
        for (const SavedWindow& window : session.windows) {
            settings.setArrayIndex(index++);
            writeWindow(settings, window);
        }
        for (const SettingsEntry& entry : kept_) {
            settings.setArrayIndex(index++);
            for (const auto& [key, value] : entry)
                settings.setValue(key, value);
        }
        settings.endArray();
        if (session.lastClosed) {
            settings.remove(closedKey);
            settings.beginGroup(closedKey);
            writeWindow(settings, *session.lastClosed);
            settings.endGroup();
        }
        settings.endGroup();
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            reportWarning(QStringLiteral("could not write settings file %1").arg(path_));
            return;
        }
    }
    // QSettings writes no comments: each goes back before the group or key it stood before.
    if (!restoreComments(path_, comments_))
        reportWarning(QStringLiteral("could not keep the comments of settings file %1").arg(path_));
    held_ = session;
    identity_ = FileIdentity::of(path_);
}
