#include "runtime/cache/semaphoreslots.h"

#include <cerrno>
#include <ctime>

#include <fcntl.h>

namespace crux::cache {
namespace {

constexpr mode_t kSemaphoreMode = 0644;
constexpr long kWaitNanoseconds = 2'000'000;
constexpr long kNanosecondsPerSecond = 1'000'000'000;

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

} // namespace

SemaphoreSlots::SemaphoreSlots(const QByteArray& name, unsigned int capacity, unsigned int wanted)
    : m_semaphore(::sem_open(name.constData(), O_CREAT, kSemaphoreMode, capacity)), m_wanted(wanted)
{
    while (m_semaphore != SEM_FAILED && !isComplete() && waitSemaphore(m_semaphore))
        ++m_taken;
}

SemaphoreSlots::~SemaphoreSlots()
{
    for (; m_taken > 0; --m_taken)
        ::sem_post(m_semaphore);
    if (m_semaphore != SEM_FAILED)
        ::sem_close(m_semaphore);
}

} // namespace crux::cache
