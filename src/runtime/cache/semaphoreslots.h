#pragma once

// A named semaphore lives in a file of /dev/shm that every process of the cache maps. The C
// library's sem_open would look the name up twice and map whatever it found without a look: an
// empty or short file raises SIGBUS at the first wait, and garbage of the right size makes
// sem_post end the process. So the name is opened here, once, without following a link or
// waiting; on that descriptor the file must be a regular one of a semaphore's size that holds a
// semaphore of the cache, shared between processes and with no more free slots than it was made
// with; and that very descriptor is mapped. Anything else is damaged: it is not used, and only a
// process that is alone with the cache (see synclock.h) removes it, so that the next to come in
// makes it whole.
//
// A missing semaphore is made whole under a temporary name and linked in, so nobody ever opens
// one half made. Once mapped, the file is not watched: only a hand in /dev/shm could write into
// the very file that is mapped, or cut it.

#include <QByteArray>

#include <memory>

#include <semaphore.h>

namespace crux::cache {

/// Holds slots of a named semaphore, which is created with `capacity` of them when it is missing.
class SemaphoreSlots
{
public:
    enum Patience { Wait, NoWait };

    /// Waits for each slot for 4 ms at most, or not at all, and gives up at the first that it does
    /// not get. Takes none of a damaged semaphore.
    SemaphoreSlots(const QByteArray& name, unsigned int capacity, unsigned int wanted,
                   Patience patience = Wait);
    ~SemaphoreSlots();

    bool isComplete() const { return m_taken == m_wanted; }

    /// Removes the name when its file is damaged, or when it has any number of free slots but its
    /// `capacity`. Only a process that knows that nobody alive holds one may call it.
    static void removeIfUnsound(const QByteArray& name, unsigned int capacity);

    struct Unmap {
        void operator()(sem_t* semaphore) const;
    };
    /// A semaphore mapped from its file.
    using MappedSemaphore = std::unique_ptr<sem_t, Unmap>;

private:
    Q_DISABLE_COPY_MOVE(SemaphoreSlots)

    const MappedSemaphore m_semaphore;
    const unsigned int m_wanted;
    unsigned int m_taken = 0;
};

} // namespace crux::cache
