#include "runtime/cache/engine.h"

#include "base/files/exitsave.h"
#include "base/owncopy.h"
#include "runtime/cache/synclock.h"

#include <QCoreApplication>
#include <QEvent>

#include <new>

namespace crux::cache {
namespace {

constexpr int kWritesPerFlush = 10;

} // namespace

KCacheEngine::KCacheEngine(uint sourceId) : m_keysStorage(sourceId), m_valuesStorage(sourceId) {}

KCacheEngine::~KCacheEngine()
{
    sync(Flush);
}

bool KCacheEngine::isAccessible() const
{
    return m_keysStorage.isAccessible() && m_valuesStorage.isAccessible();
}

QVariant KCacheEngine::value(const QString& key, const QVariant& def)
{
    const auto held = m_values.constFind(key);
    if (held == m_values.cend())
        return loadValue(key, def);
    if (held->value)
        return *held->value;
    if (held->refused)
        return def;
    const QByteArray record = held->record;
    return takeRecord(key, record, def);
}

// A record may ask for more memory than the process has: it is damaged, like one that fails its
// checksum, and never the end of the host.
QVariant KCacheEngine::loadValue(const QString& key, const QVariant& def)
{
    using Content = KCacheEngineValuesStorage::Content;
    if (!m_index.contains(key))
        return def;

    try {
        QByteArray record;
        const Content content = m_valuesStorage.read(m_index.value(key), record);
        if (content == Content::Unavailable)
            return def;
        if (content == Content::Intact)
            return takeRecord(key, record, def);
    } catch (const std::bad_alloc&) {
        // damaged too
    }
    m_dirty = true;
    return def;
}

// A record whose checksum holds is what a writer wrote. When its value fails the check, or only
// a process with a GUI can read it, that costs its own key alone: it is held as it is, a miss
// here, and nothing else changes on disk. Only one that needs a GUI is tried again at each lookup,
// for this thread may have become the GUI's since.
QVariant KCacheEngine::takeRecord(const QString& key, const QByteArray& record, const QVariant& def)
{
    using Outcome = VariantReading::Outcome;
    const VariantReading reading = decodeRecord(record);
    if (reading.outcome == Outcome::Read)
        return *m_values.insert(ownCopy(key), {reading.value, record})->value;
    m_values.insert(ownCopy(key), {std::nullopt, record, reading.outcome == Outcome::Damaged});
    return def;
}

// The key and the value may be a plug-in's literals, which it takes along when it is unloaded.
void KCacheEngine::setValue(const QString& key, const QVariant& value)
{
    dropInheritedQueue();
    const QString ownKey = ownCopy(key);
    m_values.insert(ownKey, {ownCopy(value), encodeRecord(value)});
    m_queue.add(ownKey);
    if (!m_posted && m_queue.writeCount() >= kWritesPerFlush) {
        m_posted = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest));
    }
}

bool KCacheEngine::event(QEvent* event)
{
    if (event->type() != QEvent::UpdateRequest)
        return QObject::event(event);
    sync(Flush);
    m_posted = false;
    return true;
}

// The writes that a forked child inherits are its parent's to save.
void KCacheEngine::dropInheritedQueue()
{
    if (m_queuedBy != thisProcess()) {
        m_queue.clear();
        m_queuedBy = thisProcess();
    }
}

void KCacheEngine::sync(SyncMode mode)
{
    if (mode == Flush)
        dropInheritedQueue();
    if (mode == Flush ? m_queue.isEmpty() : !m_keysStorage.isModified())
        return;

    const SyncLock lock(m_keysStorage, m_valuesStorage,
                        mode == Flush ? SyncLock::Write : SyncLock::Read);
    if (lock.outcome() == SyncLock::WriterSlotRefused)
        sync(Fetch);
    if (lock.outcome() != SyncLock::Held || !catchUpWithIndex(mode))
        return;

    if (mode == Flush)
        writeQueuedValues();
    m_valuesStorage.refreshState();
    m_keysStorage.refreshState();
}

// Takes in what others have written, and says whether the sync can go on. Only under the lock is
// it safe to ask whether they have: the writer that we waited for has just changed the file.
bool KCacheEngine::catchUpWithIndex(SyncMode mode)
{
    using Content = KCacheEngineKeysStorage::Content;
    if (!m_keysStorage.isModified())
        return true;

    const Content content = m_keysStorage.read(m_index);
    if (content == Content::Intact)
        m_queue.dropStored(m_index);
    if (content == Content::Corrupt && mode == Flush) {
        m_dirty = true;
        return true;
    }
    return content == Content::Intact || content == Content::Empty;
}

// The records go first, so that the index on disk never names one that is yet to come.
void KCacheEngine::writeQueuedValues()
{
    using WriteMode = KCacheEngineValuesStorage::WriteMode;
    Index index = m_dirty ? Index() : m_index;
    const WriteMode mode = m_dirty ? WriteMode::Replace : WriteMode::Append;
    if (!m_valuesStorage.write(recordsToWrite(), mode, index))
        return;

    m_index = index;
    m_dirty = false;
    if (m_keysStorage.write(m_index))
        m_queue.clear();
}

// Only the records are read: a copy of a held value such as a cursor needs the application object,
// which may be gone by now.
std::vector<KCacheEngineValuesStorage::KeyedRecord> KCacheEngine::recordsToWrite() const
{
    const QList<QString> keys = m_dirty ? m_values.keys() + m_queue.keys() : m_queue.keys();
    std::vector<KCacheEngineValuesStorage::KeyedRecord> records;
    records.reserve(keys.size());
    // Only the records: a copy of a pixmap's value is fatal once the application has gone, as it
    // may have at exit.
    for (const QString& key : keys) {
        const auto held = m_values.constFind(key);
        records.push_back({key, held != m_values.cend() ? held->record : QByteArray()});
    }
    return records;
}

} // namespace crux::cache
