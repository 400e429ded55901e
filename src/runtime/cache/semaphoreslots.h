#pragma once

// A named semaphore lives in a file of /dev/shm, which sem_open maps without looking at its size:
// a wait on one that is empty or short raises SIGBUS. So the file is looked at first, and what is
// not a regular file large enough for a semaphore is damaged: it is not opened, and only a process
// that is alone with the cache (see synclock.h) removes it, so that the next to come in makes it
// whole.
//
// Between the look and sem_open's own open, and after the mapping, the file is not watched. Every
// process makes a semaphore whole under a temporary name and links it in, so only a hand in
// /dev/shm can put a damaged one there in that moment, or cut one that is mapped already.

#include <QByteArray>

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

private:
    Q_DISABLE_COPY_MOVE(SemaphoreSlots)

    sem_t* const m_semaphore;
    const unsigned int m_wanted;
    unsigned int m_taken = 0;
};

} // namespace crux::cache
