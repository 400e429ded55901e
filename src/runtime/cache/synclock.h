#pragma once

// Processes keep out of each other's way through two named semaphores for each cache. A reader
// holds one of 50 reader slots; a writer holds the one writer slot and all the reader slots.
//
// The slots of a killed process never come back. So whoever has the semaphores open also shares a
// lock on the keys file, which the kernel does drop at death. A process that was refused a slot,
// or found a semaphore damaged, tries to recover them. First it shuts the door: it takes
// exclusively a lock on the values file, which those coming in share only for that moment, and for
// which they wait as long as one recovery keeps it shut. Then those inside finish, or give up
// within their bounded waits, and it gets the keys file's lock exclusively. A live holder that
// stays longer makes it give up. Then for a second the process rests: it tries no recovery of that
// cache, so that busy writers cannot keep the door shut between them, and as a writer it takes the
// reader slots only if they are free, for it would wait in vain for the holder's and keep readers
// from the others meanwhile. Alone, it knows that any slot missing is held by the dead. It removes
// the name of a semaphore that lacks some, or is damaged, and goes in: the first to open that name
// creates it afresh. Nobody alive has the removed one open, so nobody holds one of its slots beside
// those of the new.
//
// Names are made afresh only then, and stay after their use: a process killed while it creates one
// leaves a temporary file behind.

#include "base/files/filedescriptor.h"
#include "runtime/cache/semaphoreslots.h"

#include <optional>

namespace crux::cache {

class KCacheEngineKeysStorage;
class KCacheEngineValuesStorage;

/// The right to read or to write a cache's files, if it can be had within a few milliseconds, or
/// after a recovery, within a few tens of them. Refused, it holds nothing.
class SyncLock
{
public:
    enum Access { Read, Write };
    enum Outcome { Held, WriterSlotRefused, Refused };

    SyncLock(const KCacheEngineKeysStorage& keys, const KCacheEngineValuesStorage& values,
             Access access);
    ~SyncLock();

    Outcome outcome() const { return m_outcome; }

private:
    Q_DISABLE_COPY_MOVE(SyncLock)

    bool comeIn() const;
    Outcome takeSlots(Access access);
    void releaseSlots();
    /// Lets go of the slots and of its share of the keys file's lock.
    void leave();

    /// True when it found itself alone, removed what the dead held, and is inside again.
    bool recover();

    const FileDescriptor m_keysFile;
    const FileDescriptor m_doorFile;
    const QByteArray m_writerName;
    const QByteArray m_readerName;
    std::optional<SemaphoreSlots> m_writerSlot;
    std::optional<SemaphoreSlots> m_readerSlots;
    Outcome m_outcome = Refused;
};

} // namespace crux::cache
