/*
 * Plays out meetings of several processes at one cache: live, stopped, busy and killed holders of
 * its lock. Children take the lock through stopHolding or write in a loop through
 * writeUntilStopped, and the parent then checks values, free slots and semaphore inodes. A killed
 * child runs no destructors, so its slots stay taken until some other process recovers them. Files
 * in the scratch tree carry the signals between processes: a busy file says that a writer is under
 * way, and the stop file ends all the writers' loops.
 */
#include "fixture.h"

#include "base/files/regularfile.h"
#include "runtime/cache/cache_p.h"
#include "runtime/cache/engine.h"
#include "runtime/cache/storage.h"
#include "runtime/cache/synclock.h"

#include <QDeadlineTimer>
#include <QFile>

#include <csignal>
#include <list>
#include <memory>
#include <optional>
#include <random>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crux::cache {
namespace {

class CacheProcesses : public CacheTest
{
protected:
    static void writeUntilStopped(int writer);
    static void awaitBusy(int writer);
    static bool fillsAndReadsBack(const QString& prefix);
};

// What a process that is stuck in a sync runs, once it is in. It carries on at SIGCONT.
std::function<void()> stopHolding(SyncLock::Access access)
{
    return [access] {
        std::optional<SyncLock> lock;
        // An attempt may be refused while others are inside, so it is repeated until the lock is
        // held.
        while (!lock || lock->outcome() != SyncLock::Held)
            lock.emplace(KCacheEngineKeysStorage(kSourceId), KCacheEngineValuesStorage(kSourceId),
                         access);
        // The lock is still in scope here. SIGCONT lets the function return and release it, while
        // SIGKILL leaves its slots taken.
        std::raise(SIGSTOP);
    };
}

// The values of different keys are of one size, so that a stale entry may well point at another's.
QVariant valueFor(const QString& key)
{
    // The key "7" becomes a 7 and 199 dots, so a value read through another key's entry shows at
    // once.
    return key.leftJustified(200, '.');
}

// Its inode: a semaphore that is made anew has another.
ino_t identityOf(const QByteArray& semaphoreName)
{
    struct stat status = {};
    // The C library keeps a semaphore "/name" as /dev/shm/sem.name, hence the dropped slash. A
    // missing one gives 0.
    return ::stat("/dev/shm/sem." + semaphoreName.mid(1), &status) == 0 ? status.st_ino : 0;
}

QString stopPath()
{
    return test::homePath("stop");
}

QString busyPath(int writer)
{
    return test::homePath(QString("busy%1").arg(writer));
}

// What a busy process runs until the test creates stopPath(). It shows busyPath() once it is busy.
void CacheProcesses::writeUntilStopped(int writer)
{
    for (int round = 0; !QFile::exists(stopPath()); ++round) {
        set(QString("busy/%1/%2").arg(writer).arg(round % 20), round);
        flush();
        // By now this writer has flushed eleven times, so it is well past making its engine.
        if (round == 10)
            test::writeFile(busyPath(writer), "");
    }
}

void CacheProcesses::awaitBusy(int writer)
{
    // Gives up silently after five seconds, so a caller can't take the writer to be busy for
    // certain.
    for (const QDeadlineTimer patience(5000);
         !QFile::exists(busyPath(writer)) && !patience.hasExpired();)
        ::usleep(1000);
}

// Whether this process stored the keys, and read them back into a new engine, within a generous
// time: only a hang fails.
bool CacheProcesses::fillsAndReadsBack(const QString& prefix)
{
    constexpr int kKeys = 30;
    const auto keyOf = [&](int key) { return prefix + QString::number(key); };
    const auto readsBack = [&] {
        // A new engine knows nothing of this process's queue, so what it finds must have come from
        // the files.
        KCacheEngine reader(kSourceId);
        reader.sync(KCacheEngine::Fetch);
        for (int key = 0; key < kKeys; ++key) {
            if (reader.value(keyOf(key), "def") != valueFor(keyOf(key)))
                return false;
        }
        return true;
    };

    for (int key = 0; key < kKeys; ++key)
        set(keyOf(key), valueFor(keyOf(key)));
    const QDeadlineTimer patience(5000);
    bool done = false;
    // A single flush may give up when the lock is refused. What it could not save stays queued for
    // the next round.
    while (!done && !patience.hasExpired()) {
        flush();
        done = readsBack();
    }
    return done;
}

// A value set once gives way in the files to one stored meanwhile by another process, though this
// process goes on reading its own. A value set twice replaces the other's.
TEST_F(CacheProcesses, AFlushTakesInWhatOthersStoredAndYieldsToThem)
{
    set("ours", 1);
    set("once", "ours");
    set("twice", "ours");
    set("twice", "ours");
    setInAnotherProcess({{"theirs", 2}, {"once", "theirs"}, {"twice", "theirs"}});
    // Another process's value shows up here only after a sync has read the index again.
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

    // Readers share the lock, so this read gets in beside the stopped one.
    EXPECT_EQ(get("old"), 1);
    set("new", 2);
    flush();
    EXPECT_EQ(stored(), QVariantMap({{"old", 1}}));
    EXPECT_EQ(freeSlots(writerSemaphore()), 1);
    // The stopped reader has one of the 50 slots. The flush has given back whatever it took before
    // it gave up.
    EXPECT_EQ(freeSlots(readerSemaphore()), 49);

    reader.send(SIGCONT);
    ASSERT_TRUE(reader.succeeds());
    // The refused value was kept in the queue, so this flush stores it without another set.
    flush();
    EXPECT_EQ(stored(), QVariantMap({{"old", 1}, {"new", 2}}));
}

TEST_F(CacheProcesses, ALiveWriterKeepsOutEverybody)
{
    setInAnotherProcess({{"old", 1}});
    Child writer(stopHolding(SyncLock::Write));
    ASSERT_TRUE(writer.stops());

    // The value is in the files, but a read that can't get the lock falls back to the default
    // instead of waiting for the writer to leave.
    EXPECT_EQ(get("old"), "def");
    set("new", 2);
    flush();
    EXPECT_EQ(stored(), QVariantMap({{"old", 1}}));
    EXPECT_EQ(freeSlots(writerSemaphore()), 0);
    // A writer takes its own slot and all 50 of the readers', which is what keeps readers out.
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
        // This lock makes the test a live holder, so the flush can't treat the writer slot taken
        // below as one left by the dead.
        const SyncLock alive{KCacheEngineKeysStorage(kSourceId),
                             KCacheEngineValuesStorage(kSourceId), SyncLock::Read};
        const SemaphoreSlots writerSlot(writerSemaphore(), 1, 1);
        flush();
    }
    EXPECT_EQ(get("theirs"), 2);
    // The flush could read but not write, so "ours" is still only in the queue.
    EXPECT_EQ(stored(), QVariantMap({{"theirs", 2}}));
}

TEST_F(CacheProcesses, TheSlotsOfAKilledProcessAreRecovered)
{
    const auto killHolder = [](SyncLock::Access access) {
        // The child is killed at the end of this function, by its destructor, while it is stopped
        // with the lock held.
        Child holder(stopHolding(access));
        ASSERT_TRUE(holder.stops());
    };
    setInAnotherProcess({{"key", -1}});
    killHolder(SyncLock::Write);
    // A read alone is enough to recover the slots; no writer has to come first.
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
    // A key of 20 characters takes 4 + 2 * 20 = 44 bytes, and a value 5 + 4 + 25 = 34. Two of each
    // are 88 bytes in the keys file, before the rest of their entries, and 68 in the values file.
    for (int limit = 32; limit < 132; ++limit) {
        SCOPED_TRACE(limit);
        QFile::remove(keysPath());
        QFile::remove(valuesPath());
        set(oldKey, oldValue);
        // This saves the old pair and drops the engine, so the child starts from the files.
        clearEngines();

        Child writer([&] {
            set(tornKey, tornValue);
            // The handler ends the process at the limit. If it returned, the write would merely
            // fail and the flush could tidy up.
            limitFileSize(limit, [](int) { std::raise(SIGKILL); });
            flush();
        });
        ASSERT_TRUE(writer.isKilled());
        EXPECT_EQ(freeSlots(writerSemaphore()), 0);

        // This read has to recover the dead writer's slots first. The torn value must be missing,
        // not garbled.
        EXPECT_EQ(get(tornKey), "def");
        QVariantMap expected{{"next", limit}};
        // The old value may be lost with the torn files or survive whole. Either is accepted, but
        // the files must agree with what was read here.
        if (get(oldKey) != "def")
            expected.insert(oldKey, oldValue);
        set("next", limit);
        clearEngines();
        EXPECT_EQ(stored(), expected);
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
        // The body runs inside the constructor, in the child's own copy of memory, so the writer
        // number can be captured by reference although the loop goes on.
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
    // Each writer is waited for before the next carries on, so no two of the last saves meet. All
    // 6 * 40 = 240 values must be there in the end.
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
        // Kinds 0 and 1 resize the keys and the values file; kinds 2 and 3 write over them in the
        // same order.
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
                    // As 5 and 24 have no common factor, the 12 steps meet 12 different keys.
                    // Process 1 in round 2 takes 3, 8, 13, 18, 23, 4 and so on.
                    const QString key = QString::number((process + round + 5 * step) % kKeys);
                    // A lost value is allowed and is stored again. A value that is found must be
                    // the key's own.
                    if (const QVariant found = get(key); found == "def")
                        set(key, valueFor(key));
                    else
                        EXPECT_EQ(found, valueFor(key));
                }
                // One process does harm in each round. In round 6 it is process 2, with kind 1 and
                // position 42: the values file is cut to 42 bytes.
                if (round % kProcesses == process)
                    harmAFile(round / kProcesses, round * 7);
                // Dropping the engines saves the queue and makes the next round read the files
                // again.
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

TEST_F(CacheProcesses, OnlyARecoveryRenewsASemaphore)
{
    set("first", 1);
    flush();
    const ino_t writer = identityOf(writerSemaphore());
    const ino_t reader = identityOf(readerSemaphore());
    ASSERT_NE(writer, 0u);
    ASSERT_NE(reader, 0u);

    setInAnotherProcess({{"second", 2}});
    set("third", 3);
    flush();
    EXPECT_EQ(identityOf(writerSemaphore()), writer);
    EXPECT_EQ(identityOf(readerSemaphore()), reader);

    {
        // The holder dies at the end of this block and leaves one reader slot taken.
        Child holder(stopHolding(SyncLock::Read));
        ASSERT_TRUE(holder.stops());
    }
    set("fourth", 4);
    flush();
    // Only the readers' semaphore lacked a slot, so the writer's is kept as it was.
    EXPECT_EQ(identityOf(writerSemaphore()), writer);
    EXPECT_NE(identityOf(readerSemaphore()), reader);
    EXPECT_EQ(stored(), QVariantMap({{"first", 1}, {"second", 2}, {"third", 3}, {"fourth", 4}}));
}

// A writer that has lately met a live holder rests from recovering, and once refused it fetches
// what others wrote: meanwhile it must leave the keys file to whoever recovers.
TEST_F(CacheProcesses, ARefusedLockLeavesTheKeysFileToARecovery)
{
    const auto writeLock = [] {
        return std::make_unique<SyncLock>(KCacheEngineKeysStorage(kSourceId),
                                          KCacheEngineValuesStorage(kSourceId), SyncLock::Write);
    };
    setInAnotherProcess({{"stored", 1}});
    {
        Child holder(stopHolding(SyncLock::Write));
        ASSERT_TRUE(holder.stops());
        ASSERT_EQ(writeLock()->outcome(), SyncLock::WriterSlotRefused);
    }
    // The holder is dead by now, yet this attempt is refused as well, because the one before has
    // just met it alive.
    const auto resting = writeLock();
    ASSERT_EQ(resting->outcome(), SyncLock::WriterSlotRefused);

    // A lock by flock() belongs to the opened file, not to the process, so a new descriptor would
    // be refused even if this process held the lock through another.
    const FileDescriptor keys(::open(QFile::encodeName(keysPath()).constData(), O_RDWR));
    EXPECT_EQ(::flock(keys.get(), LOCK_EX | LOCK_NB), 0);

    // Nobody alive holds a slot: the killed holder's go with the names.
    SemaphoreSlots::removeIfUnsound(writerSemaphore(), 1);
    SemaphoreSlots::removeIfUnsound(readerSemaphore(), 50);
}

TEST_F(CacheProcesses, SlotsOfTheDeadAreRecoveredHoweverBusyTheOthersAre)
{
    constexpr int kBusyWriters = 6;
    std::list<Child> busy;
    for (int writer = 0; writer < kBusyWriters; ++writer) {
        busy.emplace_back([writer] { writeUntilStopped(writer); });
        awaitBusy(writer);
    }
    {
        // The holder has to win the lock from six busy writers, and is then killed with every slot
        // taken.
        Child holder(stopHolding(SyncLock::Write));
        ASSERT_TRUE(holder.stops());
    }

    Child fresh([] { EXPECT_TRUE(fillsAndReadsBack("fresh/")); });
    EXPECT_TRUE(fresh.succeeds());
    test::writeFile(stopPath(), "");
    for (Child& writer : busy)
        EXPECT_TRUE(writer.succeeds());
}

// A reader that stays inside is alive, and no recovery can pass it. Readers that come meanwhile
// must still get in, though busy writers keep trying to recover.
TEST_F(CacheProcesses, AStoppedReaderAndBusyWritersLeaveTheDoorOpenForReaders)
{
    constexpr int kBusyWriters = 11;
    constexpr int kReaders = 20;
    setInAnotherProcess({{"stored", 1}});
    Child stopped(stopHolding(SyncLock::Read));
    ASSERT_TRUE(stopped.stops());
    std::list<Child> busy;
    for (int writer = 0; writer < kBusyWriters; ++writer)
        busy.emplace_back([writer] { writeUntilStopped(writer); });
    for (int writer = 0; writer < kBusyWriters; ++writer)
        awaitBusy(writer);

    int found = 0;
    for (int reader = 0; reader < kReaders; ++reader) {
        // The parent has made no engine, so each child has to get the lock itself to read the
        // value.
        Child fresh([] { std::_Exit(get("stored") == 1 ? EXIT_SUCCESS : EXIT_FAILURE); });
        found += fresh.succeeds();
    }
    // On a busy machine a reader may now and then be slower than its bounded waits.
    EXPECT_GE(found, kReaders - 3);
    test::writeFile(stopPath(), "");
    stopped.send(SIGCONT);
    EXPECT_TRUE(stopped.succeeds());
    for (Child& writer : busy)
        EXPECT_TRUE(writer.succeeds());
}

// While a recovery waits in vain for a live holder, the door is shut; while a writer waits for the
// last reader slot, it holds all the others. A writer that has met a live holder does neither again
// for a while.
TEST_F(CacheProcesses, AWriterThatMetALiveHolderLeavesTheDoorAndTheSlotsToReaders)
{
    constexpr int kProbes = 500;
    setInAnotherProcess({{"stored", 1}});
    Child stopped(stopHolding(SyncLock::Read));
    ASSERT_TRUE(stopped.stops());
    Child busy([] { writeUntilStopped(0); });
    awaitBusy(0);

    // The door is a lock on the values file: a recovery holds it exclusively, and those coming in
    // need it shared.
    const FileDescriptor door = openRegularFile(QFile::encodeName(valuesPath()), O_RDONLY);
    sem_t* const readerSlots = ::sem_open(readerSemaphore(), 0);
    ASSERT_NE(readerSlots, SEM_FAILED);
    int shut = 0;
    int full = 0;
    for (int probe = 0; probe < kProbes; ++probe) {
        // The probe lets go at once, so that it hardly stands in a recovery's way itself.
        if (::flock(door.get(), LOCK_SH | LOCK_NB) == 0)
            ::flock(door.get(), LOCK_UN);
        else
            ++shut;
        int free = 0;
        ::sem_getvalue(readerSlots, &free);
        // The stopped reader has one slot, so none is free only while the writer holds the other
        // 49.
        full += free == 0;
        ::usleep(1000);
    }
    ::sem_close(readerSlots);
    // Fewer than 100 of the 500 probes may find the door shut, and the same goes for the slots.
    EXPECT_LT(shut, kProbes / 5);
    EXPECT_LT(full, kProbes / 5);
    test::writeFile(stopPath(), "");
    stopped.send(SIGCONT);
    EXPECT_TRUE(stopped.succeeds());
    EXPECT_TRUE(busy.succeeds());
}

TEST_F(CacheProcesses, OneComingInWaitsOutARecoveryThatShutsTheDoor)
{
    constexpr useconds_t kShutMicroseconds = 10'000;
    setInAnotherProcess({{"stored", 1}});
    const FileDescriptor door = openRegularFile(QFile::encodeName(valuesPath()), O_RDWR);
    // The test plays the recovery. The child inherits this descriptor along with its lock, so the
    // door opens only by the explicit unlock below; closing it here would not be enough.
    ASSERT_EQ(::flock(door.get(), LOCK_EX), 0);
    int arrival[2] = {};
    ASSERT_EQ(::pipe(arrival), 0);

    Child reader([&] {
        KCacheEngine engine(kSourceId);
        // The byte says that the engine is made and the sync comes next, so the wait for the door
        // falls within the time it is shut.
        EXPECT_EQ(::write(arrival[1], "", 1), 1);
        engine.sync(KCacheEngine::Fetch);
        EXPECT_EQ(engine.value("stored", "def"), 1);
    });
    char byte = 0;
    ASSERT_EQ(::read(arrival[0], &byte, 1), 1);
    ::usleep(kShutMicroseconds);
    ::flock(door.get(), LOCK_UN);
    EXPECT_TRUE(reader.succeeds());
    ::close(arrival[0]);
    ::close(arrival[1]);
}

TEST_F(CacheProcesses, EveryFillIsCompleteInAStormOfKilledWriters)
{
    constexpr int kWriters = 4;
    constexpr int kFills = 12;
    // The fixed seed repeats the same choices in each run, though not the same timing.
    std::mt19937 chance(7);
    std::vector<std::unique_ptr<Child>> writers(kWriters);
    for (int fill = 0; fill < kFills; ++fill) {
        for (int writer = 0; writer < kWriters; ++writer) {
            if (!writers[writer])
                writers[writer] = std::make_unique<Child>([writer] { writeUntilStopped(writer); });
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20'000)(chance));
        // Destroying the child kills it wherever it happens to be in a flush. The next fill starts
        // another in its place.
        writers[chance() % kWriters].reset();

        Child fresh([fill] { EXPECT_TRUE(fillsAndReadsBack(QString("fill%1/").arg(fill))); });
        ASSERT_TRUE(fresh.succeeds()) << "fill " << fill;
    }
    test::writeFile(stopPath(), "");
    // The place of the writer killed last is still empty.
    for (auto& writer : writers)
        EXPECT_TRUE(!writer || writer->succeeds());
    EXPECT_TRUE(fillsAndReadsBack("last/")) << "what the last killed writer held is recovered";
}

} // namespace
} // namespace crux::cache
