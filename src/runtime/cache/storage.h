#pragma once

#include "base/files/filedescriptor.h"
#include "runtime/cache/format.h"

#include <optional>
#include <utility>
#include <vector>

namespace crux::cache {

/// One file of a cache, and what it looked like at the last sync. It is not kept open.
class KCacheEngineDataStorage
{
public:
    const QString& path() const { return m_path; }
    /// Invalid when anything but a regular file stands at the path; see `openRegularFile`.
    FileDescriptor open(int flags) const;

    /// Whether the file is readable and writable. A missing one is created, empty. A FIFO, device
    /// or folder in its place makes the cache unusable, as if it could not be created.
    bool isAccessible() const;

    /// Whether its size or time differs from those at the last `refreshState`. True before that.
    bool isModified() const;
    void refreshState();

protected:
    KCacheEngineDataStorage(uint sourceId, const char* kind);

    qint64 rememberedSize() const { return m_remembered.size; }

private:
    struct State {
        qint64 size = 0;
        std::optional<std::pair<qint64, qint64>> lastModified; // seconds and nanoseconds
    };

    State currentState() const;

    const QString m_path;
    const QByteArray m_encodedPath; // Late in the exit, Qt has no codec left to encode it with.
    State m_remembered;
};

class KCacheEngineKeysStorage : public KCacheEngineDataStorage
{
public:
    explicit KCacheEngineKeysStorage(uint sourceId) : KCacheEngineDataStorage(sourceId, "keys") {}

    enum class Content { Intact, Empty, Corrupt, Unreadable };

    /// Replaces `index` only when the file is intact.
    Content read(Index& index) const;
    bool write(const Index& index) const;
};

class KCacheEngineValuesStorage : public KCacheEngineDataStorage
{
public:
    explicit KCacheEngineValuesStorage(uint sourceId) : KCacheEngineDataStorage(sourceId, "values")
    {}

    enum class Content { Intact, Damaged, Unavailable };
    enum class WriteMode { Append, Replace };

    struct KeyedRecord {
        QString key;
        QByteArray record;
    };

    /// Reads the record of `entry` and checks it. This needs no lock: what another process has cut
    /// off or overwritten is damaged. A file that was empty at the last sync is unavailable.
    Content read(const KeyEntry& entry, QByteArray& record) const;

    /// Writes the records in their order, and enters each in `index`, from which it first drops the
    /// entries that reach past the file's end.
    bool write(const std::vector<KeyedRecord>& records, WriteMode mode, Index& index) const;
};

} // namespace crux::cache
