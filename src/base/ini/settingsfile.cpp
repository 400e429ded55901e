#include "base/ini/settingsfile.h"

#include "base/files/regularfile.h"
#include "base/ini/filerecord.h"
#include "base/ini/leftovers.h"
#include "base/ini/parsedfiles.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cassert>

#include <emmintrin.h>

namespace crux {
namespace {

// Most changes are made outside a group, under keys as Qt stores them. The group is asked once,
// for Qt builds it anew at each question.
QVector<ini::Change> wholeChanges(const QSettings& settings, const QVector<ini::Change>& changes)
{
    const QString group = settings.group();
    const bool areWhole =
        group.isEmpty() && std::none_of(changes.begin(), changes.end(), [](const auto& change) {
            return hasEmptyComponent(change.key);
        });
    if (areWhole)
        return changes;
    QVector<ini::Change> whole;
    whole.reserve(changes.size());
    for (const auto& [key, value] : changes)
        whole.append({wholeKey(group, key), value});
    return whole;
}

// Sets `key` to `value`, a change that Qt stores under `whole`, if the file at `path`, in a
// format of ours, can take it.
bool changeOurSetting(QSettings& settings, const QString& path, const QString& whole,
                      const QString& key, const QVariant& value)
{
    if (!ini::noteChange(path, settings.format(), whole, value, ini::fitsForChange))
        return false;
    settings.setValue(key, value);
    return true;
}

// `changeOurSetting` in any format; `path` is the settings' file name. A format of another's
// notices a full disk as it writes.
bool changeSetting(QSettings& settings, const QString& path, const QString& whole,
                   const QString& key, const QVariant& value)
{
    if (ini::isOurs(settings.format()))
        return changeOurSetting(settings, path, whole, key, value);
    if (path.isEmpty())
        return false;
    settings.setValue(key, value);
    return true;
}

// Notes `whole`, changes under the keys as Qt stores them, if the file can take them.
bool mayChange(const QSettings& settings, const QVector<ini::Change>& whole)
{
    const QString path = settings.fileName();
    const QSettings::Format format = settings.format();
    return ini::isOurs(format) ? ini::noteChanges(path, format, whole, ini::fitsForChange)
                               : !path.isEmpty();
}

} // namespace

QStringList settingsPaths(QSettings::Scope scope, const QString& organization,
                          const QString& application, QLatin1String extension)
{
    const QString folderName =
        organization.isEmpty() ? QStringLiteral("Unknown Organization") : organization;
    const QString applicationFile = folderName + u'/' + application + extension;
    const QString organizationFile = folderName + extension;
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    QStringList paths;
    if (!folders.isEmpty()) {
        const QString user = folders.takeFirst() + u'/';
        if (scope == QSettings::UserScope) {
            if (!application.isEmpty())
                paths << user + applicationFile;
            paths << user + organizationFile;
        }
    }
    if (!application.isEmpty()) {
        for (const QString& folder : qAsConst(folders))
            paths << folder + u'/' + applicationFile;
    }
    for (const QString& folder : qAsConst(folders))
        paths << folder + u'/' + organizationFile;
    return paths;
}

bool mayOpenSettings(QSettings::Scope scope, const QString& organization,
                     const QString& application, QSettings::Format format)
{
    if (format != QSettings::NativeFormat && format != QSettings::IniFormat)
        return true;
    const QLatin1String extension(format == QSettings::IniFormat ? ".ini" : ".conf");
    const QStringList paths = settingsPaths(scope, organization, application, extension);
    return std::none_of(paths.begin(), paths.end(), holdsNonRegularFile);
}

bool mayOpenSettings(const SettingsPlace& place)
{
    return mayOpenSettings(place.scope, place.organization, place.application, place.format);
}

detail::FileHold::~FileHold()
{
    ini::release(m_path);
}

void detail::FileHold::hold(const QString& path)
{
    m_path = path;
    ini::hold(path);
}

IniSettings::IniSettings(const QString& path, ini::Flavour flavour)
    : QSettings(settingsFileName(path), ini::format(flavour))
{
    hold(fileName());
}

IniSettings::IniSettings(const SettingsPlace& place)
    : QSettings(ini::replacing(place.format), place.scope, place.organization, place.application)
{
    if (ini::isOurs(format()))
        hold(fileName());
}

IniSettings::IniSettings(QSettings::Format format) : QSettings(QString(), ini::replacing(format)) {}

// Runs before QSettings saves what is unsaved.
IniSettings::~IniSettings()
{
    if (!fileName().isEmpty() && ini::isOurs(format()) && ini::hasPendingChanges(fileName()))
        ini::removeStaleLock(fileName());
}

IniSettings openSettings(QSettings::Scope scope, const QString& organization,
                         const QString& application, QSettings::Format format)
{
    const SettingsPlace place{scope, organization, application, format};
    if (mayOpenSettings(place))
        return IniSettings(place);
    return IniSettings(format);
}

// Qt's keys have no empty component: it drops them.
QVariant readSetting(const QString& path, ini::Flavour flavour, const QString& key)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (ini::hasPendingChanges(file))
        return IniSettings(path, flavour).value(key);
    return ini::valueInFile(
        file, flavour == ini::Flavour::Utf8 ? ini::Encoding::Utf8 : ini::Encoding::Latin1,
        wholeKey(QString(), key));
}

// Qt's groups never have an empty component, so only the key's own need be dropped.
QString wholeKey(const QString& group, const QString& key)
{
    return joinPath(group,
                    !hasEmptyComponent(key) ? key : key.split(u'/', Qt::SkipEmptyParts).join(u'/'));
}

QString joinPath(const QString& group, const QString& path)
{
    if (group.isEmpty() || path.isEmpty())
        return group.isEmpty() ? path : group;
    QString joined(group.size() + 1 + path.size(), Qt::Uninitialized);
    QChar* const slash = std::copy(group.cbegin(), group.cend(), joined.data());
    *slash = u'/';
    std::copy(path.cbegin(), path.cend(), slash + 1);
    return joined;
}

// Asked of every key at every change, so the key is searched for its separators alone, eight
// characters at a time.
std::optional<KeyShape> shapeOf(QStringView key)
{
    KeyShape found;
    const char16_t* const units = key.utf16();
    const qsizetype size = key.size();
    qsizetype componentStart = 0;
    const auto takeSlash = [&](qsizetype slash) {
        if (slash == componentStart)
            return false; // a component without a character
        if (found.separators++ == 0)
            found.sectionEnd = slash;
        componentStart = slash + 1;
        return true;
    };
    constexpr qsizetype kUnitsPerBlock = sizeof(__m128i) / sizeof(char16_t);
    const __m128i slashes = _mm_set1_epi16(u'/');
    qsizetype index = 0;
    for (; index + kUnitsPerBlock <= size; index += kUnitsPerBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + index));
        // Two bits for each character that is a '/'.
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, slashes)));
        for (; mask != 0; mask &= mask - 1, mask &= mask - 1) {
            if (!takeSlash(index + __builtin_ctz(mask) / 2))
                return std::nullopt;
        }
    }
    for (; index < size; ++index) {
        if (units[index] == u'/' && !takeSlash(index))
            return std::nullopt;
    }
    if (componentStart == size)
        return std::nullopt; // empty, or ending in a '/'
    found.nameStart = componentStart;
    return found;
}

bool hasEmptyComponent(QStringView key)
{
    return !shapeOf(key);
}

QString settingsFileName(const QString& path)
{
    return holdsNonRegularFile(path) ? QString() : path;
}

bool writeChanges(QSettings& settings, const QVector<ini::Change>& changes)
{
    if (!mayChange(settings, wholeChanges(settings, changes)))
        return false;
    for (const auto& [key, value] : changes) {
        if (value)
            settings.setValue(key, *value);
        else
            settings.remove(key);
    }
    return true;
}

// The commonest change, made without a second list of changes.
bool writeSetting(QSettings& settings, const QString& key, const QVariant& value)
{
    const QString group = settings.group();
    const QString whole = wholeKey(group, key);
    return namesASetting(group, whole)
           && changeSetting(settings, settings.fileName(), whole, key, value);
}

bool writeWholeSetting(QSettings& settings, const QString& key, const QVariant& value)
{
    assert(settings.group().isEmpty() && !hasEmptyComponent(key));
    return changeSetting(settings, settings.fileName(), key, key, value);
}

bool writeWholeSetting(IniSettings& settings, const QString& key, const QVariant& value)
{
    assert(settings.group().isEmpty() && !hasEmptyComponent(key));
    // Only a file in a format of ours is held.
    const QString& held = settings.heldFile();
    if (held.isEmpty())
        return writeWholeSetting(static_cast<QSettings&>(settings), key, value);
    return changeOurSetting(settings, held, key, key, value);
}

bool writeSettings(QSettings& settings, const QSettings::SettingsMap& changes)
{
    QVector<ini::Change> all;
    all.reserve(changes.size());
    for (auto change = changes.begin(); change != changes.end(); ++change)
        all.append({change.key(), change.value()});
    return writeChanges(settings, all);
}

// A settings object reports its first trouble for ever. A new one on the same file tries whatever
// is still unwritten, and meets only that.
bool saveSettings(QSettings& settings)
{
    const QString path = settings.fileName();
    if (path.isEmpty())
        return false;
    const bool isOurs = ini::isOurs(settings.format());
    if (isOurs)
        ini::removeStaleLock(path);
    settings.sync();
    if (isOurs)
        ini::settleSync(path);
    return settings.status() == QSettings::NoError
           || QSettings(settings.fileName(), settings.format()).status() != QSettings::AccessError;
}

} // namespace crux
