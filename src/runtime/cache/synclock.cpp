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
constexpr useconds_t kFileLockPollMicroseconds = 100;

QByteArray semaphoreName(const char* prefix, const QString& keysPath)
{
    return prefix + QCryptographicHash::hash(keysPath.toUtf8(), QCryptographicHash::Sha1).toHex();
}

} // namespace

// NFS grants an exclusive lock only on a file that is open for writing.
SyncLock::SyncLock(const KCacheEngineKeysStorage& keys, Access access)
    : m_keysFile(keys.open(O_RDWR)),
      m_writerName(semaphoreName("/KCacheEngineWriterSem", keys.path())),
      m_readerName(semaphoreName("/KCacheEngineReaderSem", keys.path()))
{
    if (!m_keysFile)
        return;
    m_outcome = enter(access);
    if (m_outcome != Held && leave())
        m_outcome = enter(access);
}

SyncLock::~SyncLock()
{
    if (m_keysFile)
        leave();
}

SyncLock::Outcome SyncLock::enter(Access access)
{
    if (!shareFileLock())
        return Refused;
    if (access == Write && !m_writerSlot.emplace(m_writerName, kWriterSlots, 1).isComplete())
        return WriterSlotRefused;
    const unsigned int wanted = access == Write ? kReaderSlots : 1;
    return m_readerSlots.emplace(m_readerName, kReaderSlots, wanted).isComplete() ? Held : Refused;
}

// On a file system without locks the semaphores serve alone, and their names are never removed.
bool SyncLock::shareFileLock() const
{
    const QDeadlineTimer deadline(kFileLockWaitMs, Qt::PreciseTimer);
    while (::flock(m_keysFile.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        if (deadline.hasExpired())
            return false;
        ::usleep(kFileLockPollMicroseconds);
    }
    return true;
}

bool SyncLock::leave()
{
    m_readerSlots.reset();
    m_writerSlot.reset();

    // A failed attempt drops the shared lock, so of several that leave together, the last succeeds.
    const bool alone = ::flock(m_keysFile.get(), LOCK_EX | LOCK_NB) == 0;
    if (alone) {
        ::sem_unlink(m_writerName.constData());
        ::sem_unlink(m_readerName.constData());
    }
    // Closing would not do: a child that the host has forked meanwhile shares the lock.
    ::flock(m_keysFile.get(), LOCK_UN);
    return alone;
}

} // namespace crux::cache
