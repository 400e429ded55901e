#include "runtime/cache/synclock.h"

#include "runtime/cache/storage.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

namespace crux::cache {
namespace {

constexpr unsigned int kWriterSlots = 1;
constexpr unsigned int kReaderSlots = 50;
constexpr int kFileLockWaitMs = 4;
// Longer than those inside wait in vain for slots, so that only a live holder that is slow keeps
// a recovery from its turn. Nobody comes in meanwhile.
constexpr int kInsideWaitMs = 20;
constexpr useconds_t kFileLockPollMicroseconds = 100;

QByteArray semaphoreName(const char* prefix, const QString& keysPath)
{
    return prefix + QCryptographicHash::hash(keysPath.toUtf8(), QCryptographicHash::Sha1).toHex();
}

enum class FileLock { Taken, Busy, Unsupported };

FileLock lockWithin(const FileDescriptor& file, int operation, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    while (::flock(file.get(), operation | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return FileLock::Unsupported;
        if (deadline.hasExpired())
            return FileLock::Busy;
        ::usleep(kFileLockPollMicroseconds);
    }
    return FileLock::Taken;
}

// Called by a process that is alone: any slot missing is held by the dead.
void removeIfSlotsAreLost(const QByteArray& name, unsigned int capacity)
{
    sem_t* const semaphore = ::sem_open(name.constData(), 0);
    if (semaphore == SEM_FAILED)
        return;
    int free = 0;
    if (::sem_getvalue(semaphore, &free) == 0 && free < static_cast<int>(capacity))
        ::sem_unlink(name.constData());
    ::sem_close(semaphore);
}

} // namespace

// NFS grants an exclusive lock only on a file that is open for writing.
SyncLock::SyncLock(const KCacheEngineKeysStorage& keys, const KCacheEngineValuesStorage& values,
                   Access access)
    : m_keysFile(keys.open(O_RDWR)), m_doorFile(values.open(O_RDWR)),
      m_writerName(semaphoreName("/KCacheEngineWriterSem", keys.path())),
      m_readerName(semaphoreName("/KCacheEngineReaderSem", keys.path()))
{
    if (!m_keysFile || !comeIn())
        return;
    m_outcome = takeSlots(access);
    if (m_outcome != Held && recover())
        m_outcome = takeSlots(access);
}

SyncLock::~SyncLock()
{
    releaseSlots();
    // Closing would not do: a child that the host has forked meanwhile shares the lock.
    ::flock(m_keysFile.get(), LOCK_UN);
}

// On a file system without locks the semaphores serve alone, and their names are never removed.
bool SyncLock::comeIn() const
{
    const FileLock door = lockWithin(m_doorFile, LOCK_SH, kFileLockWaitMs);
    if (door == FileLock::Busy)
        return false;
    const bool inside = lockWithin(m_keysFile, LOCK_SH, kFileLockWaitMs) != FileLock::Busy;
    if (door == FileLock::Taken)
        ::flock(m_doorFile.get(), LOCK_UN);
    return inside;
}

SyncLock::Outcome SyncLock::takeSlots(Access access)
{
    if (access == Write && !m_writerSlot.emplace(m_writerName, kWriterSlots, 1).isComplete())
        return WriterSlotRefused;
    const unsigned int wanted = access == Write ? kReaderSlots : 1;
    return m_readerSlots.emplace(m_readerName, kReaderSlots, wanted).isComplete() ? Held : Refused;
}

void SyncLock::releaseSlots()
{
    m_readerSlots.reset();
    m_writerSlot.reset();
}

// The keys file's lock is let go before the door is asked for, or two that recover at once would
// each wait for the other.
bool SyncLock::recover()
{
    releaseSlots();
    ::flock(m_keysFile.get(), LOCK_UN);
    if (lockWithin(m_doorFile, LOCK_EX, kFileLockWaitMs) != FileLock::Taken)
        return false;
    bool alone = lockWithin(m_keysFile, LOCK_EX, kInsideWaitMs) == FileLock::Taken;
    if (alone) {
        removeIfSlotsAreLost(m_writerName, kWriterSlots);
        removeIfSlotsAreLost(m_readerName, kReaderSlots);
        alone = ::flock(m_keysFile.get(), LOCK_SH) == 0;
    }
    ::flock(m_doorFile.get(), LOCK_UN);
    return alone;
}

} // namespace crux::cache
