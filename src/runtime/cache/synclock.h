#pragma once

// Processes keep out of each other's way through two named semaphores for each cache. A reader
// holds one of 50 reader slots; a writer holds the one writer slot and all the reader slots.
//
// The slots of a killed process never come back. So whoever has the semaphores open also shares a
// lock on the keys file, which the kernel does drop. A process that gets that lock exclusively
// knows that nobody alive has them open, and removes their names; the next to come creates them
// with all their slots. Everybody tries this on leaving, so that no name outlives its use, and
// whoever has waited in vain and then finds itself alone starts again.

#include "base/filedescriptor.h"
#include "runtime/cache/semaphoreslots.h"

#include <optional>

namespace crux::cache {

class KCacheEngineKeysStorage;

/// The right to read or to write a cache's files, if it can be had within a few milliseconds.
class SyncLock
{
public:
    enum Access { Read, Write };
    enum Outcome { Held, WriterSlotRefused, Refused };

    SyncLock(const KCacheEngineKeysStorage& keys, Access access);
    ~SyncLock();

    Outcome outcome() const { return m_outcome; }

private:
    Q_DISABLE_COPY_MOVE(SyncLock)

    Outcome enter(Access access);
    bool shareFileLock() const;

    /// Lets go of everything. True when nobody else was inside, and the names are removed.
    bool leave();

    const FileDescriptor m_keysFile;
    const QByteArray m_writerName;
    const QByteArray m_readerName;
    std::optional<SemaphoreSlots> m_writerSlot;
    std::optional<SemaphoreSlots> m_readerSlots;
    Outcome m_outcome = Refused;
};

} // namespace crux::cache
