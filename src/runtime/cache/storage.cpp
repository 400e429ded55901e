#include "runtime/cache/storage.h"

#include <crux/runtime/dirs.h>

#include "base/files/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <new>

#include <fcntl.h>
#include <sys/stat.h>

namespace crux::cache {
namespace {

constexpr mode_t kFileMode = 0666;

// Safely below the 2 GiB at which a QByteArray throws.
constexpr qint64 kMaxRecordSize = qint64{1} << 30;

QString pathOf(uint sourceId, const char* kind)
{
    const QString name = QString::number(sourceId) + u'.' + QLatin1String(kind);
    return QFileInfo(dirs::cache() + u'/' + name).absoluteFilePath();
}

bool liesWithin(const KeyEntry& entry, qint64 fileSize)
{
    return entry.offset >= 0 && entry.size >= 0 && entry.size <= fileSize - entry.offset;
}

// An entry that reaches past the end is damaged, and would overlap the records appended after it,
// which would then be read as damaged too.
void dropEntriesBeyond(qint64 fileSize, Index& index)
{
    for (auto entry = index.begin(); entry != index.end();)
        entry = liesWithin(*entry, fileSize) ? std::next(entry) : index.erase(entry);
}

} // namespace

KCacheEngineDataStorage::KCacheEngineDataStorage(uint sourceId, const char* kind)
    : m_path(pathOf(sourceId, kind)), m_encodedPath(QFile::encodeName(m_path))
{}

FileDescriptor KCacheEngineDataStorage::open(int flags) const
{
    return openRegularFile(m_encodedPath, flags, kFileMode);
}

bool KCacheEngineDataStorage::isAccessible() const
{
    return static_cast<bool>(open(O_RDWR | O_CREAT));
}

bool KCacheEngineDataStorage::isModified() const
{
    const State now = currentState();
    return now.size != m_remembered.size || now.lastModified != m_remembered.lastModified;
}

void KCacheEngineDataStorage::refreshState()
{
    m_remembered = currentState();
}

KCacheEngineDataStorage::State KCacheEngineDataStorage::currentState() const
{
    struct stat status = {};
    if (::stat(m_encodedPath.constData(), &status) != 0)
        return {};
    return {status.st_size, {{status.st_mtim.tv_sec, status.st_mtim.tv_nsec}}};
}

KCacheEngineKeysStorage::Content KCacheEngineKeysStorage::read(Index& index) const
{
    const FileDescriptor descriptor = open(O_RDONLY);
    QFile file;
    if (!descriptor || !file.open(descriptor.get(), QIODevice::ReadOnly))
        return Content::Unreadable;
    if (file.size() == 0)
        return Content::Empty;

    // An index too large for this process's memory is not ours to replace.
    try {
        const std::optional<Index> stored = decodeIndex(file);
        if (!stored)
            return file.error() == QFile::NoError ? Content::Corrupt : Content::Unreadable;
        index = *stored;
        return Content::Intact;
    } catch (const std::bad_alloc&) {
        return Content::Unreadable;
    }
}

// The file is written in place, because SyncLock locks it. It is cut first, so that a writer that
// dies leaves a short file, and never new keys beside old entries. One byte stays: ext4 sends a
// file that was cut to nothing to the disk at once, and the others would give up waiting.
bool KCacheEngineKeysStorage::write(const Index& index) const
{
    const QByteArray bytes = encodeIndex(index);
    const FileDescriptor descriptor = open(O_WRONLY);
    QFile file;
    return descriptor && ::ftruncate(descriptor.get(), 1) == 0
           && file.open(descriptor.get(), QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
           && file.flush();
}

// Not through a mapping: touching a range that another process has cut off raises SIGBUS.
KCacheEngineValuesStorage::Content KCacheEngineValuesStorage::read(const KeyEntry& entry,
                                                                   QByteArray& record) const
{
    const FileDescriptor descriptor = open(O_RDONLY);
    if (!descriptor || rememberedSize() == 0)
        return Content::Unavailable;
    if (!liesWithin(entry, rememberedSize()) || entry.size > kMaxRecordSize)
        return Content::Damaged;

    record.resize(static_cast<int>(entry.size));
    const bool whole =
        ::pread(descriptor.get(), record.data(), record.size(), entry.offset) == record.size();
    return whole && checksum(record) == entry.crc ? Content::Intact : Content::Damaged;
}

bool KCacheEngineValuesStorage::write(const std::vector<KeyedRecord>& records, WriteMode mode,
                                      Index& index) const
{
    const FileDescriptor descriptor =
        open(O_WRONLY | O_CREAT | (mode == WriteMode::Replace ? O_TRUNC : O_APPEND));
    QFile file;
    if (!descriptor || !file.open(descriptor.get(), QIODevice::Append))
        return false;

    qint64 offset = file.size();
    dropEntriesBeyond(offset, index);
    for (const auto& [key, record] : records) {
        if (file.write(record) != record.size())
            return false;
        index.insert(key, {offset, record.size(), checksum(record)});
        offset += record.size();
    }
    return file.flush();
}

} // namespace crux::cache
