#pragma once

#include <QByteArray>

#include <semaphore.h>

namespace crux::cache {

/// Holds slots of a named semaphore, which is created with `capacity` of them when it is missing.
class SemaphoreSlots
{
public:
    /// Waits for each slot for 4 ms at most, and gives up at the first that it does not get.
    SemaphoreSlots(const QByteArray& name, unsigned int capacity, unsigned int wanted);
    ~SemaphoreSlots();

    bool isComplete() const { return m_taken == m_wanted; }

private:
    Q_DISABLE_COPY_MOVE(SemaphoreSlots)

    sem_t* const m_semaphore;
    const unsigned int m_wanted;
    unsigned int m_taken = 0;
};

} // namespace crux::cache
