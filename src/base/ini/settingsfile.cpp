#include "base/ini/settingsfile.h"

#include "base/files/regularfile.h"
#include "base/once.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <limits>
#include <mutex>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

namespace crux {
namespace {

using Clock = std::chrono::steady_clock;

constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max() / 2;

// Room on the disk beyond the new file below which every change asks again, and reserves its room.
constexpr qint64 kCloseRoom = qint64{64} << 20;
// How long an answer of plenty of room on the disk is trusted, for other processes fill it too.
// Asking takes a few system calls, which cost more than a change itself.
constexpr Clock::duration kFreshness = std::chrono::seconds(1);

// What the last question found out about the path and the disk of a settings file.
struct DiskRoom {
    Clock::time_point asked;
    qint64 freeBytes = 0;
};

struct KnownRooms {
    std::mutex mutex;
    QHash<QString, DiskRoom> byFile;
};

Once<KnownRooms> s_rooms;

// One system call, so it is asked at every change: a limit may be lowered at any time.
qint64 fileSizeLimit()
{
    rlimit limit = {};
    const bool known = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    return known ? static_cast<qint64>(std::min<rlim_t>(limit.rlim_cur, kNoLimit)) : kNoLimit;
}

// The room in the nearest folder above `path` that exists, which Qt will fill in. With no answer,
// the change has to reserve its room.
qint64 freeBytesBeside(const QString& path)
{
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct statvfs info = {};
    while (::statvfs(folder.constData(), &info) != 0) {
        const int slash = folder.lastIndexOf('/');
        if (errno != ENOENT || slash <= 0)
            return 0;
        folder.truncate(slash);
    }
    return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
}

// Only an attempt takes the user's quota into account. Where no file can be made at all, the
// save will find that out itself.
bool canReserve(const QString& besidePath, qint64 size)
{
    QTemporaryFile probe(besidePath);
    const int error = probe.open() ? ::posix_fallocate(probe.handle(), 0, size) : 0;
    return error != ENOSPC && error != EDQUOT;
}

bool isPlenty(qint64 available, qint64 needed)
{
    return available - needed >= kCloseRoom;
}

// A save writes the new file beside the old one, so the disk must hold the new one whole. Where
// anything but a regular file stands at the path, a save would never be written.
bool fitsOnDisk(const QString& path, qint64 size)
{
    KnownRooms& rooms = s_rooms.get();
    const std::lock_guard lock(rooms.mutex);
    DiskRoom& room = rooms.byFile[path];
    if (Clock::now() - room.asked < kFreshness && isPlenty(room.freeBytes, size))
        return true;
    if (holdsNonRegularFile(path)) {
        room.asked = {};
        return false;
    }
    room = {Clock::now(), freeBytesBeside(path)};
    if (isPlenty(room.freeBytes, size))
        return true;
    room.asked = {};
    // The disk's own answer leaves out quotas, and the room that another process takes meanwhile.
    return canReserve(path, size);
}

bool fits(const QString& path, qint64 size)
{
    return size <= fileSizeLimit() && fitsOnDisk(path, size);
}

// The key as Qt stores it: below `group`, the settings' group, without empty components.
// Qt's groups never have one, so only the key's own empty components need be dropped.
QString wholeKey(const QString& group, const QString& key)
{
    return joinPath(group,
                    !hasEmptyComponent(key) ? key : key.split(u'/', Qt::SkipEmptyParts).join(u'/'));
}

// Most changes are made outside a group, under keys as Qt stores them. The group is asked once,
// for Qt builds it anew at each question.
QVector<ini::Change> wholeChanges(const QSettings& settings, const QVector<ini::Change>& changes)
{
    const QString group = settings.group();
    const bool areWhole =
        group.isEmpty() && std::none_of(changes.begin(), changes.end(), [](const auto& change) {
            return hasEmptyComponent(change.first);
        });
    if (areWhole)
        return changes;
    QVector<ini::Change> whole;
    whole.reserve(changes.size());
    for (const auto& [key, value] : changes)
        whole.append({wholeKey(group, key), value});
    return whole;
}

// Sets `key` to `value`, a change that Qt stores under `whole`, if the file can take it. A format
// of another's notices a full disk as it writes.
bool changeSetting(QSettings& settings, const QString& whole, const QString& key,
                   const QVariant& value)
{
    const bool mayChange = ini::isOurs(settings.format())
                               ? ini::noteChange(settings, whole, value, fits)
                               : !settings.fileName().isEmpty();
    if (mayChange)
        settings.setValue(key, value);
    return mayChange;
}

// Notes `whole`, changes under the keys as Qt stores them, if the file can take them.
bool mayChange(const QSettings& settings, const QVector<ini::Change>& whole)
{
    if (!ini::isOurs(settings.format()))
        return !settings.fileName().isEmpty();
    return ini::noteChanges(settings, whole, fits);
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

QSettings openSettings(QSettings::Scope scope, const QString& organization,
                       const QString& application, QSettings::Format format)
{
    const QSettings::Format ours = ini::replacing(format);
    if (!mayOpenSettings(scope, organization, application, format))
        return QSettings(QString(), ours);
    return QSettings(ours, scope, organization, application);
}

QString joinPath(const QString& group, const QString& path)
{
    if (group.isEmpty() || path.isEmpty())
        return group.isEmpty() ? path : group;
    QString joined;
    joined.reserve(group.size() + 1 + path.size());
    joined.append(group).append(u'/').append(path);
    return joined;
}

// Asked of every key at every change, so each character is looked at once.
std::optional<KeyShape> shapeOf(QStringView key)
{
    KeyShape found;
    const char16_t* const units = key.utf16();
    for (qsizetype index = 0; index < key.size(); ++index) {
        if (units[index] != u'/')
            continue;
        if (index == found.nameStart)
            return std::nullopt;
        if (found.separators++ == 0)
            found.sectionEnd = index;
        found.nameStart = index + 1;
    }
    if (found.nameStart == key.size())
        return std::nullopt;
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
    return changeSetting(settings, wholeKey(settings.group(), key), key, value);
}

bool writeWholeSetting(QSettings& settings, const QString& key, const QVariant& value)
{
    assert(settings.group().isEmpty() && !hasEmptyComponent(key));
    return changeSetting(settings, key, key, value);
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
    if (settings.fileName().isEmpty())
        return false;
    settings.sync();
    return settings.status() == QSettings::NoError
           || QSettings(settings.fileName(), settings.format()).status() != QSettings::AccessError;
}

} // namespace crux
