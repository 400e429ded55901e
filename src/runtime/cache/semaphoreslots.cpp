#include "runtime/cache/semaphoreslots.h"

#include "base/files/filedescriptor.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace crux::cache {
namespace {

constexpr mode_t kSemaphoreMode = 0644;
constexpr long kWaitNanoseconds = 2'000'000;
constexpr long kNanosecondsPerSecond = 1'000'000'000;

// Where the C library keeps the semaphore of a name, which begins with a slash. Other processes
// of the suite may open the same names with sem_open.
constexpr char kSemaphoreFilePrefix[] = "/dev/shm/sem.";

QByteArray fileOf(const QByteArray& name)
{
    return kSemaphoreFilePrefix + name.mid(1);
}

// The bytes of a semaphore that processes share, as the C library lays them out on x86-64: the
// free slots and the number of those waiting in one word, then the flag for its futex calls. A
// flag of any other value makes sem_post fail in a way that the C library answers by ending the
// process.
struct SemaphoreBytes {
    std::uint32_t freeSlots;
    std::uint32_t waiters;
    std::int32_t futexFlag;
    std::array<std::uint8_t, 20> rest;
};
static_assert(sizeof(SemaphoreBytes) == sizeof(sem_t));

// What the C library makes of a shared semaphore, as sem_open writes it to a new file.
SemaphoreBytes semaphoreWith(unsigned int freeSlots)
{
    sem_t semaphore;
    std::memset(&semaphore, 0, sizeof(semaphore));
    ::sem_init(&semaphore, 1, freeSlots);
    SemaphoreBytes bytes;
    std::memcpy(&bytes, &semaphore, sizeof(bytes));
    return bytes;
}

// Any number may be waiting, also those killed while they waited.
bool isSemaphoreOfCache(const SemaphoreBytes& bytes, unsigned int capacity)
{
    if (bytes.freeSlots > capacity)
        return false;
    SemaphoreBytes expected = semaphoreWith(bytes.freeSlots);
    expected.waiters = bytes.waiters;
    return std::memcmp(&expected, &bytes, sizeof(bytes)) == 0;
}

// What a name stands for. A file that cannot be opened for want of memory or descriptors, or
// that belongs to somebody who does not let us in, is no semaphore that we can use, but no damage
// that we may remove either.
enum class Found { Missing, Sound, Damaged, Unavailable };

struct Opened {
    Found found;
    SemaphoreSlots::MappedSemaphore semaphore;
};

Found foundWhenOpenFails(int error)
{
    switch (error) {
    case ENOENT:
        return Found::Missing;
    case ELOOP:  // a link
    case EISDIR: // a folder
    case ENXIO:  // a socket
    case ENODEV:
        return Found::Damaged;
    default:
        return Found::Unavailable;
    }
}

// Opens the file once, never following a link nor waiting, looks at what it opened, and maps
// that very file.
Opened openSemaphore(const QByteArray& file, unsigned int capacity)
{
    const FileDescriptor descriptor(
        ::open(file.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!descriptor)
        return {foundWhenOpenFails(errno), nullptr};
    struct stat status = {};
    SemaphoreBytes bytes = {};
    if (::fstat(descriptor.get(), &status) != 0)
        return {Found::Unavailable, nullptr};
    if (!S_ISREG(status.st_mode) || status.st_size != static_cast<off_t>(sizeof(sem_t))
        || ::pread(descriptor.get(), &bytes, sizeof(bytes), 0) != sizeof(bytes)
        || !isSemaphoreOfCache(bytes, capacity))
        return {Found::Damaged, nullptr};
    void* const mapped =
        ::mmap(nullptr, sizeof(sem_t), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor.get(), 0);
    if (mapped == MAP_FAILED)
        return {Found::Unavailable, nullptr};
    return {Found::Sound, SemaphoreSlots::MappedSemaphore(static_cast<sem_t*>(mapped))};
}

// Writes the semaphore under a temporary name and links it in. Another process may have linked
// in its own meanwhile, which is as good.
void createSemaphore(const QByteArray& file, unsigned int capacity)
{
    QByteArray temporary = file + ".XXXXXX";
    const FileDescriptor descriptor(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!descriptor)
        return;
    const SemaphoreBytes semaphore = semaphoreWith(capacity);
    if (::fchmod(descriptor.get(), kSemaphoreMode) == 0
        && ::write(descriptor.get(), &semaphore, sizeof(semaphore)) == sizeof(semaphore))
        ::link(temporary.constData(), file.constData());
    ::unlink(temporary.constData());
}

SemaphoreSlots::MappedSemaphore openOrCreate(const QByteArray& name, unsigned int capacity)
{
    const QByteArray file = fileOf(name);
    Opened opened = openSemaphore(file, capacity);
    if (opened.found == Found::Missing) {
        createSemaphore(file, capacity);
        opened = openSemaphore(file, capacity);
    }
    return std::move(opened.semaphore);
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

void SemaphoreSlots::Unmap::operator()(sem_t* semaphore) const
{
    ::munmap(semaphore, sizeof(sem_t));
}

SemaphoreSlots::SemaphoreSlots(const QByteArray& name, unsigned int capacity, unsigned int wanted,
                               Patience patience)
    : m_semaphore(openOrCreate(name, capacity)), m_wanted(wanted)
{
    while (m_semaphore && !isComplete() && takeSlot(m_semaphore.get(), patience))
        ++m_taken;
}

SemaphoreSlots::~SemaphoreSlots()
{
    for (; m_taken > 0; --m_taken)
        ::sem_post(m_semaphore.get());
}

// A folder in the file's place is removed as well, if it is empty.
void SemaphoreSlots::removeIfUnsound(const QByteArray& name, unsigned int capacity)
{
    const QByteArray file = fileOf(name);
    const Opened opened = openSemaphore(file, capacity);
    if (opened.found == Found::Damaged) {
        std::remove(file.constData());
        return;
    }
    int free = 0;
    if (opened.semaphore && ::sem_getvalue(opened.semaphore.get(), &free) == 0
        && free != static_cast<int>(capacity))
        ::unlink(file.constData());
}

} // namespace crux::cache
