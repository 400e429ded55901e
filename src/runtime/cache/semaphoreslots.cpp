#include "runtime/cache/semaphoreslots.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace crux::cache {
namespace {

constexpr mode_t kSemaphoreMode = 0644;
constexpr long kWaitNanoseconds = 2'000'000;
constexpr long kNanosecondsPerSecond = 1'000'000'000;

// Where the C library keeps the semaphore of a name, which begins with a slash.
constexpr char kSemaphoreFilePrefix[] = "/dev/shm/sem.";

enum class SemaphoreFile { Missing, Sound, Damaged };

QByteArray fileOf(const QByteArray& name)
{
    return kSemaphoreFilePrefix + name.mid(1);
}

// A link counts as damaged too: the C library does not follow one, and would refuse it for good.
SemaphoreFile lookAt(const QByteArray& file)
{
    struct stat status = {};
    if (::lstat(file.constData(), &status) != 0)
        return errno == ENOENT ? SemaphoreFile::Missing : SemaphoreFile::Damaged;
    const bool sound =
        S_ISREG(status.st_mode) && status.st_size >= static_cast<off_t>(sizeof(sem_t));
    return sound ? SemaphoreFile::Sound : SemaphoreFile::Damaged;
}

sem_t* openUnlessDamaged(const QByteArray& name, unsigned int capacity)
{
    if (lookAt(fileOf(name)) == SemaphoreFile::Damaged)
        return SEM_FAILED;
    return ::sem_open(name.constData(), O_CREAT, kSemaphoreMode, capacity);
}

bool waitOnce(sem_t* semaphore)
{
    timespec deadline = {};
    ::clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_nsec += kWaitNanoseconds;
    deadline.tv_sec += deadline.tv_nsec / kNanosecondsPerSecond;
    deadline.tv_nsec %= kNanosecondsPerSecond;
    return ::sem_timedwait(semaphore, &deadline) == 0;
}

bool waitSemaphore(sem_t* semaphore)
{
    return waitOnce(semaphore) || (errno == ETIMEDOUT && waitOnce(semaphore));
}

bool takeSlot(sem_t* semaphore, SemaphoreSlots::Patience patience)
{
    return patience == SemaphoreSlots::Wait ? waitSemaphore(semaphore)
                                            : ::sem_trywait(semaphore) == 0;
}

} // namespace

SemaphoreSlots::SemaphoreSlots(const QByteArray& name, unsigned int capacity, unsigned int wanted,
                               Patience patience)
    : m_semaphore(openUnlessDamaged(name, capacity)), m_wanted(wanted)
{
    while (m_semaphore != SEM_FAILED && !isComplete() && takeSlot(m_semaphore, patience))
        ++m_taken;
}

SemaphoreSlots::~SemaphoreSlots()
{
    for (; m_taken > 0; --m_taken)
        ::sem_post(m_semaphore);
    if (m_semaphore != SEM_FAILED)
        ::sem_close(m_semaphore);
}

// A folder in the file's place is removed as well, if it is empty.
void SemaphoreSlots::removeIfUnsound(const QByteArray& name, unsigned int capacity)
{
    const QByteArray file = fileOf(name);
    const SemaphoreFile state = lookAt(file);
    if (state == SemaphoreFile::Damaged) {
        std::remove(file.constData());
        return;
    }
    sem_t* const semaphore =
        state == SemaphoreFile::Sound ? ::sem_open(name.constData(), 0) : SEM_FAILED;
    if (semaphore == SEM_FAILED)
        return;
    int free = 0;
    if (::sem_getvalue(semaphore, &free) == 0 && free != static_cast<int>(capacity))
        ::sem_unlink(name.constData());
    ::sem_close(semaphore);
}

} // namespace crux::cache
