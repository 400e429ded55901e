#include "fixture.h"

#include "runtime/cache/cache_p.h"
#include "runtime/cache/storage.h"
#include "runtime/cache/synclock.h"

#include <QFile>

#include <csignal>
#include <list>

#include <fcntl.h>
#include <semaphore.h>

namespace crux::cache {
namespace {

using CacheProcesses = CacheTest;

// What a process that is stuck in a sync runs. It carries on at SIGCONT.
std::function<void()> stopHolding(SyncLock::Access access)
{
    return [access] {
        const SyncLock lock(KCacheEngineKeysStorage(kSourceId), access);
        EXPECT_EQ(lock.outcome(), SyncLock::Held);
        std::raise(SIGSTOP);
    };
}

int freeSlots(const QByteArray& name)
{
    int count = -1;
    if (sem_t* const semaphore = ::sem_open(name, 0); semaphore != SEM_FAILED) {
        ::sem_getvalue(semaphore, &count);
        ::sem_close(semaphore);
    }
    return count;
}

// The values of different keys are of one size, so that a stale entry may well point at another's.
QVariant valueFor(const QString& key)
{
    return key.leftJustified(200, '.');
}

TEST_F(CacheProcesses, AFlushTakesInWhatOthersStoredAndYieldsToThem)
{
    set("ours", 1);
    set("once", "ours");
    set("twice", "ours");
    set("twice", "ours");
    setInAnotherProcess({{"theirs", 2}, {"once", "theirs"}, {"twice", "theirs"}});
    EXPECT_EQ(get("theirs"), "def");

    flush();
    EXPECT_EQ(get("theirs"), 2);
    EXPECT_EQ(get("once"), "ours");
    EXPECT_EQ(stored(),
              QVariantMap({{"ours", 1}, {"theirs", 2}, {"once", "theirs"}, {"twice", "ours"}}));
}

TEST_F(CacheProcesses, ALiveReaderKeepsOutOnlyWriters)
{
    setInAnotherProcess({{"old", 1}});
    Child reader(stopHolding(SyncLock::Read));
    ASSERT_TRUE(reader.stops());

    EXPECT_EQ(get("old"), 1);
    set("new", 2);
    flush();
    EXPECT_EQ(stored(), QVariantMap({{"old", 1}}));
    EXPECT_EQ(freeSlots(writerSemaphore()), 1);
    EXPECT_EQ(freeSlots(readerSemaphore()), 49);

    reader.send(SIGCONT);
    ASSERT_TRUE(reader.succeeds());
    flush();
    EXPECT_EQ(stored(), QVariantMap({{"old", 1}, {"new", 2}}));
}

TEST_F(CacheProcesses, ALiveWriterKeepsOutEverybody)
{
    setInAnotherProcess({{"old", 1}});
    Child writer(stopHolding(SyncLock::Write));
    ASSERT_TRUE(writer.stops());

    EXPECT_EQ(get("old"), "def");
    set("new", 2);
    flush();
    EXPECT_EQ(stored(), QVariantMap({{"old", 1}}));
    EXPECT_EQ(freeSlots(writerSemaphore()), 0);
    EXPECT_EQ(freeSlots(readerSemaphore()), 0);

    writer.send(SIGCONT);
    ASSERT_TRUE(writer.succeeds());
    flush();
    EXPECT_EQ(get("old"), 1);
    EXPECT_EQ(stored(), QVariantMap({{"old", 1}, {"new", 2}}));
}

TEST_F(CacheProcesses, AFlushWithoutTheWriterSlotStillReadsTheIndex)
{
    set("ours", 1);
    setInAnotherProcess({{"theirs", 2}});
    {
        const SyncLock alive(KCacheEngineKeysStorage(kSourceId), SyncLock::Read);
        const SemaphoreSlots writerSlot(writerSemaphore(), 1, 1);
        flush();
    }
    EXPECT_EQ(get("theirs"), 2);
    EXPECT_EQ(stored(), QVariantMap({{"theirs", 2}}));
}

TEST_F(CacheProcesses, TheSlotsOfAKilledProcessAreRecovered)
{
    const auto killHolder = [](SyncLock::Access access) {
        Child holder(stopHolding(access));
        ASSERT_TRUE(holder.stops());
    };
    setInAnotherProcess({{"key", -1}});
    killHolder(SyncLock::Write);
    EXPECT_EQ(get("key"), -1);

    for (const SyncLock::Access access : {SyncLock::Read, SyncLock::Write}) {
        killHolder(access);
        set("key", access);
        flush();
        EXPECT_EQ(stored(), QVariantMap({{"key", access}}));
    }
}

TEST_F(CacheProcesses, AWriterKilledAtAnyByteOfAFlushDoesNoLastingHarm)
{
    // The keys file outgrows the values file, so low limits strike in one and high ones in the
    // other. Below 32 bytes the writer could not make its semaphores.
    const QString oldKey(20, 'o');
    const QString tornKey(20, 't');
    const QVariant oldValue = QByteArray(25, 'o');
    const QVariant tornValue = QByteArray(25, 't');
    for (int limit = 32; limit < 132; ++limit) {
        SCOPED_TRACE(limit);
        set(oldKey, oldValue);
        clearEngines();

        Child writer([&] {
            set(tornKey, tornValue);
            limitFileSize(limit, [](int) { std::raise(SIGKILL); });
            flush();
        });
        ASSERT_TRUE(writer.isKilled());
        EXPECT_EQ(freeSlots(writerSemaphore()), 0);

        EXPECT_EQ(get(tornKey), "def");
        QVariantMap expected{{"next", limit}};
        if (get(oldKey) != "def")
            expected.insert(oldKey, oldValue);
        set("next", limit);
        clearEngines();
        EXPECT_EQ(stored(), expected);
        QFile::remove(keysPath());
        QFile::remove(valuesPath());
    }
}

TEST_F(CacheProcesses, SeveralWritersLoseNoneOfEachOthersValues)
{
    constexpr int kWriters = 6;
    constexpr int kKeys = 40;
    const auto keyOf = [](int writer, int key) { return QString("%1/%2").arg(writer).arg(key); };

    std::list<Child> writers;
    QVariantMap expected;
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int key = 0; key < kKeys; ++key)
            expected.insert(keyOf(writer, key), valueFor(keyOf(writer, key)));
        writers.emplace_back([&] {
            for (int key = 0; key < kKeys; ++key) {
                set(keyOf(writer, key), valueFor(keyOf(writer, key)));
                flush();
            }
            // Any flush may give up, so the last one is made when the others are quiet.
            std::raise(SIGSTOP);
        });
    }
    for (Child& writer : writers)
        ASSERT_TRUE(writer.stops());
    for (Child& writer : writers) {
        writer.send(SIGCONT);
        EXPECT_TRUE(writer.succeeds());
    }
    EXPECT_EQ(stored(), expected);
}

TEST_F(CacheProcesses, NoWrongValueIsReadWhileOthersDamageAndRewriteTheFiles)
{
    constexpr int kProcesses = 4;
    constexpr int kRounds = 150;
    constexpr int kKeys = 24;

    // Cuts a file or writes over a stretch of it, as a process would that ignores the lock.
    const auto harmAFile = [](int kind, qint64 position) {
        QFile file(kind % 2 ? valuesPath() : keysPath());
        if (kind % 4 < 2)
            file.resize(position);
        else if (file.open(QIODevice::ReadWrite) && file.seek(position % (file.size() + 1)))
            file.write(QByteArray(16, 'Z'));
    };

    std::list<Child> processes;
    for (int process = 0; process < kProcesses; ++process) {
        processes.emplace_back([process, harmAFile] {
            for (int round = 0; round < kRounds; ++round) {
                for (int step = 0; step < kKeys / 2; ++step) {
                    const QString key = QString::number((process + round + 5 * step) % kKeys);
                    if (const QVariant found = get(key); found == "def")
                        set(key, valueFor(key));
                    else
                        EXPECT_EQ(found, valueFor(key));
                }
                if (round % kProcesses == process)
                    harmAFile(round / kProcesses, round * 7);
                clearEngines();
            }
        });
    }
    for (Child& process : processes)
        EXPECT_TRUE(process.succeeds());

    set("last", 1);
    clearEngines();
    EXPECT_EQ(get("last"), 1);
}

} // namespace
} // namespace crux::cache
