#include "base/settingsfile.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>

namespace crux {
namespace {

constexpr qint64 kRoomForChanges = qint64{256} * 1024;

bool isWithinFileSizeLimit(qint64 size)
{
    rlimit limit = {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || static_cast<rlim_t>(size) <= limit.rlim_cur;
}

// Only an attempt takes the user's quota into account. Where no file can be made at all, Qt will
// notice that itself.
bool canReserve(const QString& besidePath, qint64 size)
{
    QTemporaryFile probe(besidePath);
    const int error = probe.open() ? ::posix_fallocate(probe.handle(), 0, size) : 0;
    return error != ENOSPC && error != EDQUOT;
}

} // namespace

bool hasRoomToSave(const QSettings& settings)
{
    const QString path = settings.fileName();
    const qint64 needed = QFileInfo(path).size() + kRoomForChanges;
    return isWithinFileSizeLimit(needed) && canReserve(path, needed);
}

bool writeSetting(QSettings& settings, const QString& key, const QVariant& value)
{
    if (!hasRoomToSave(settings))
        return false;
    settings.setValue(key, value);
    return true;
}

// A settings object reports its first trouble for ever, which may be a stray line or an unreadable
// system file. A new one on the same file tries whatever is still unwritten, and meets only that.
bool saveSettings(QSettings& settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError
           || QSettings(settings.fileName(), settings.format()).status() != QSettings::AccessError;
}

} // namespace crux
