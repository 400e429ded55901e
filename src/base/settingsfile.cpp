#include "base/settingsfile.h"

#include "base/once.h"
#include "base/regularfile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

namespace crux {
namespace {

using Clock = std::chrono::steady_clock;

constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max() / 2;

// Room beyond the new file, on the disk and below the limit of file sizes, below which every change
// asks again, and reserves its room on the disk.
constexpr qint64 kCloseRoom = qint64{64} << 20;
// How long an answer of plenty is trusted, for other processes fill the disk too. Each question
// takes a few system calls, which cost more than a change itself.
constexpr Clock::duration kFreshness = std::chrono::seconds(1);

// Qt writes a letter or a digit as it is, another character of ASCII as at most four ("%20" or
// "\x1f"), and any other as at most six ("%U00E9" or "\x20ac").
constexpr qint64 kBytesPerOtherAscii = 4;
constexpr qint64 kBytesPerOtherUnit = 6;
// A string list's ", " and the quotes around each item.
constexpr qint64 kBytesAroundItem = 4;
// A line's "=" and end, a new group's "[]" and end, a value's "@Variant()" and quotes.
constexpr qint64 kBytesAroundValue = 32;

// What the last question found out about a settings file.
struct FileRoom {
    Clock::time_point asked;
    qint64 fileSize = 0; ///< and all that the changes since may have added
    qint64 sizeLimit = 0;
    qint64 freeBytes = 0;
};

struct KnownRooms {
    std::mutex mutex;
    QHash<QString, FileRoom> byFile;
};

Once<KnownRooms> s_rooms;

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

// Only an attempt takes the user's quota into account. Where no file can be made at all, Qt will
// notice that itself.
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

// Asks the file system about `path`, and says whether a new file of `growth` bytes more fits.
bool askAbout(const QString& path, qint64 growth, FileRoom& room)
{
    const std::optional<qint64> size = regularFileSize(path);
    if (!size)
        return false;
    room = {Clock::now(), *size, fileSizeLimit(), freeBytesBeside(path)};
    const qint64 needed = *size + growth;
    if (needed > room.sizeLimit)
        return false;
    if (isPlenty(room.freeBytes, needed))
        return true;
    // The disk's own answer leaves out quotas, and the room that another process takes meanwhile.
    return canReserve(path, needed);
}

qint64 escapedTextSize(QStringView text)
{
    qint64 size = 0;
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        const bool isPlain = (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z')
                             || (code >= u'0' && code <= u'9');
        size += isPlain ? 1 : code < 0x80 ? kBytesPerOtherAscii : kBytesPerOtherUnit;
    }
    return size;
}

qint64 escapedValueSize(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QStringList: {
        qint64 size = 0;
        for (const QString& item : value.toStringList())
            size += escapedTextSize(item) + kBytesAroundItem;
        return size;
    }
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return escapedTextSize(value.toString());
    default: {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << value;
        return kBytesPerOtherAscii * bytes.size();
    }
    }
}

// The settings' group prefixes each key, and may start a section of its own.
qint64 groupGrowth(const QSettings& settings)
{
    return 2 * escapedTextSize(settings.group());
}

} // namespace

bool canSaveChange(const QSettings& settings, qint64 growth)
{
    KnownRooms& rooms = s_rooms.get();
    // Without a file, as where something else stands at its path, a change could never be saved.
    const QString path = settings.fileName();
    if (path.isEmpty())
        return false;
    const std::lock_guard lock(rooms.mutex);
    FileRoom& room = rooms.byFile[path];
    const qint64 needed = room.fileSize + growth;
    const bool isFresh = Clock::now() - room.asked < kFreshness;
    if (isFresh && isPlenty(room.sizeLimit, needed) && isPlenty(room.freeBytes, needed)) {
        room.fileSize = needed;
        return true;
    }
    if (!askAbout(path, growth, room)) {
        room.asked = {};
        return false;
    }
    room.fileSize += growth;
    return true;
}

// The key may also start a group of its own.
qint64 growthBound(const QString& key, const QVariant& value)
{
    return 2 * escapedTextSize(key) + escapedValueSize(value) + kBytesAroundValue;
}

bool writeSetting(QSettings& settings, const QString& key, const QVariant& value)
{
    if (!canSaveChange(settings, groupGrowth(settings) + growthBound(key, value)))
        return false;
    settings.setValue(key, value);
    return true;
}

bool writeSettings(QSettings& settings, const QSettings::SettingsMap& changes)
{
    qint64 growth = groupGrowth(settings);
    for (auto change = changes.begin(); change != changes.end(); ++change)
        growth += growthBound(change.key(), change.value());
    if (!canSaveChange(settings, growth))
        return false;
    for (auto change = changes.begin(); change != changes.end(); ++change)
        settings.setValue(change.key(), change.value());
    return true;
}

// A settings object reports its first trouble for ever, which may be a stray line or an unreadable
// system file. A new one on the same file tries whatever is still unwritten, and meets only that.
bool saveSettings(QSettings& settings)
{
    if (settings.fileName().isEmpty())
        return false;
    settings.sync();
    return settings.status() == QSettings::NoError
           || QSettings(settings.fileName(), settings.format()).status() != QSettings::AccessError;
}

} // namespace crux
