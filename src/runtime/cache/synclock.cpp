#include "runtime/cache/synclock.h"

#include "base/once.h"
#include "runtime/cache/storage.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>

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
// Those coming in wait out one recovery, which keeps the door shut no longer than this.
constexpr int kDoorWaitMs = kInsideWaitMs + kFileLockWaitMs;
constexpr useconds_t kFileLockPollMicroseconds = 100;
// A recovery that meets a live holder keeps the door shut for all of kInsideWaitMs. Tried again at
// once, by each of a few busy writers, it would keep the door shut nearly all the time, and those
// who wait for it to open would wait in vain.
constexpr std::chrono::seconds kRestAfterLiveHolder(1);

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

// The caches, named by their writer semaphores, in which this process has lately met a live holder
// that stayed inside through a recovery, and until when it rests from recovering them.
class RecoveryRests
{
public:
    bool isResting(const QByteArray& cache)
    {
        const std::lock_guard lock(m_mutex);
        const auto rest = m_until.find(cache);
        return rest != m_until.end() && Clock::now() < rest->second;
    }

    void rest(const QByteArray& cache)
    {
        const std::lock_guard lock(m_mutex);
        m_until[cache] = Clock::now() + kRestAfterLiveHolder;
    }

private:
    using Clock = std::chrono::steady_clock;

    std::mutex m_mutex;
    std::map<QByteArray, Clock::time_point> m_until;
};

Once<RecoveryRests> s_recoveryRests;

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
    // Refused, it keeps nothing while its owner goes on: a writer refused its slot fetches next,
    // and its share of the keys file's lock would keep a recovery from being alone meanwhile.
    if (m_outcome != Held)
        leave();
}

SyncLock::~SyncLock()
{
    leave();
}

void SyncLock::leave()
{
    releaseSlots();
    // Closing would not do: a child that the host has forked meanwhile shares the lock.
    ::flock(m_keysFile.get(), LOCK_UN);
}

// On a file system without locks the semaphores serve alone, and their names are never removed.
bool SyncLock::comeIn() const
{
    const FileLock door = lockWithin(m_doorFile, LOCK_SH, kDoorWaitMs);
    if (door == FileLock::Busy)
        return false;
    const bool inside = lockWithin(m_keysFile, LOCK_SH, kFileLockWaitMs) != FileLock::Busy;
    if (door == FileLock::Taken)
        ::flock(m_doorFile.get(), LOCK_UN);
    return inside;
}

// A writer that has met a live holder lately would wait for the last reader slot in vain, and hold
// all the others from readers meanwhile. So it takes them only if they are free.
SyncLock::Outcome SyncLock::takeSlots(Access access)
{
    if (access == Read)
        return m_readerSlots.emplace(m_readerName, kReaderSlots, 1).isComplete() ? Held : Refused;
    if (!m_writerSlot.emplace(m_writerName, kWriterSlots, 1).isComplete())
        return WriterSlotRefused;
    const auto patience = s_recoveryRests.get().isResting(m_writerName) ? SemaphoreSlots::NoWait
                                                                        : SemaphoreSlots::Wait;
    return m_readerSlots.emplace(m_readerName, kReaderSlots, kReaderSlots, patience).isComplete()
               ? Held
               : Refused;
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
    if (s_recoveryRests.get().isResting(m_writerName))
        return false;
    releaseSlots();
    ::flock(m_keysFile.get(), LOCK_UN);
    if (lockWithin(m_doorFile, LOCK_EX, kFileLockWaitMs) != FileLock::Taken)
        return false;
    bool alone = lockWithin(m_keysFile, LOCK_EX, kInsideWaitMs) == FileLock::Taken;
    if (alone) {
        SemaphoreSlots::removeIfUnsound(m_writerName, kWriterSlots);
        SemaphoreSlots::removeIfUnsound(m_readerName, kReaderSlots);
        alone = ::flock(m_keysFile.get(), LOCK_SH) == 0;
    } else {
        s_recoveryRests.get().rest(m_writerName);
    }
    ::flock(m_doorFile.get(), LOCK_UN);
    return alone;
}

} // namespace crux::cache
