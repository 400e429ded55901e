#pragma once

#include "runtime/cache/storage.h"
#include "runtime/cache/writequeue.h"

#include <QObject>

#include <optional>

#include <sys/types.h>

namespace crux::cache {

/// The values of one source id: those in memory, and the index of those in the files as of the
/// last sync. It belongs to the thread that made it.
class KCacheEngine : public QObject
{
    Q_OBJECT

public:
    enum SyncMode {
        Fetch, ///< reads the index, if it has changed
        Flush, ///< also writes the queued values; does nothing when there are none
    };

    explicit KCacheEngine(uint sourceId);
    ~KCacheEngine() override;

    /// Whether both files can be used. Missing ones are created.
    bool isAccessible() const;

    QVariant value(const QString& key, const QVariant& def);
    void setValue(const QString& key, const QVariant& value);

    /// When it fails, the queue stays for the next one.
    void sync(SyncMode mode);

    bool event(QEvent* event) override;

private:
    // A value is encoded as it comes in, so that a flush only moves bytes. At exit, encoding an
    // image or a type of the host's would call into code whose globals are destroyed. A record
    // that this process does not read, because only a process with a GUI can or because its value
    // is refused, is held without its value, so that a rewrite of the files from memory keeps it.
    struct HeldValue {
        std::optional<QVariant> value;
        QByteArray record;
        bool refused = false; // answers as absent, and is not tried again
    };

    QVariant loadValue(const QString& key, const QVariant& def);
    QVariant takeRecord(const QString& key, const QByteArray& record, const QVariant& def);
    bool catchUpWithIndex(SyncMode mode);
    void dropInheritedQueue();
    void writeQueuedValues();
    std::vector<KCacheEngineValuesStorage::KeyedRecord> recordsToWrite() const;

    Index m_index;
    QHash<QString, HeldValue> m_values;
    WriteQueue m_queue;
    KCacheEngineKeysStorage m_keysStorage;
    KCacheEngineValuesStorage m_valuesStorage;
    bool m_posted = false; // A flush is waiting in the event queue.
    bool m_dirty = false;  // The files are damaged, and the next flush replaces them from memory.
    pid_t m_queuedBy = 0;  // The process whose writes are queued.
};

} // namespace crux::cache
