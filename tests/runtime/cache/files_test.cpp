#include "fixture.h"

#include <QFile>

#include <list>

#include <stdio.h>

namespace crux::cache {
namespace {

using CacheFiles = CacheTest;

TEST_F(CacheFiles, AnythingButARegularFileInAFilesPlaceLeavesTheCacheUnusable)
{
    for (const QString& path : {keysPath(), valuesPath()}) {
        for (const QString& kind : test::kNonRegularFiles) {
            test::putNonRegularFile(path, kind);
            EXPECT_TRUE(test::runForkedUnlessItHangs([] {
                Source source(kSourceId);
                EXPECT_FALSE(setValue(&source, "key", 1));
                EXPECT_EQ(value(&source, "key", "def"), "def");
            })) << path
                << ' ' << kind;
            test::removeNonRegularFile(path);
        }
    }
}

// A flush holds every slot of the cache while it writes. Were it to wait on a FIFO, no other
// process could write until it was killed.
TEST_F(CacheFiles, AFileThatTurnsIntoAFifoOrDeviceHoldsNoReaderOrWriterUp)
{
    const struct {
        QString path;
        QVariant old; // what a read of a key stored before gives
    } cases[] = {{keysPath(), 1}, {valuesPath(), "def"}};
    for (const auto& each : cases) {
        for (const QString& kind : test::kNonRegularFiles) {
            setInAnotherProcess({{"old", 1}});
            EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
                set("new", 2);
                test::putNonRegularFile(each.path, kind);
                EXPECT_EQ(get("old"), each.old);
                flush();
            })) << each.path
                << ' ' << kind;
            test::removeNonRegularFile(keysPath());
            test::removeNonRegularFile(valuesPath());
        }
    }
    setInAnotherProcess({{"theirs", 3}});
    EXPECT_EQ(stored(), QVariantMap({{"theirs", 3}}));
}

// What a hand in /dev/shm might leave at a semaphore's name. None of it is a semaphore that can be
// used, and the C library would map the short files without a look.
constexpr char kSemaphoreSpoiler[] = R"(
import os, sys
path, kind = sys.argv[1], sys.argv[2]
os.remove(path)
if kind == "empty":
    open(path, "wb").close()
elif kind == "short":
    open(path, "wb").write(bytes(31))
elif kind == "fifo":
    os.mkfifo(path)
elif kind == "folder":
    os.mkdir(path)
elif kind == "link":
    os.symlink("/dev/null", path)
elif kind == "ones":
    open(path, "wb").write(b"\xff" * 32)
elif kind == "random":
    open(path, "wb").write(os.urandom(32))
elif kind == "large":
    open(path, "wb").write(b"\xff" * (1 << 20))
)";

TEST_F(CacheFiles, ADamagedSemaphoreIsMadeAgain)
{
    const QByteArray names[] = {writerSemaphore(), readerSemaphore()};
    for (const QByteArray& name : names) {
        for (const char* kind :
             {"empty", "short", "fifo", "folder", "link", "ones", "random", "large"}) {
            SCOPED_TRACE((name + " " + kind).constData());
            setInAnotherProcess({{"old", kind}});
            const QString file = "/dev/shm/sem." + name.mid(1);
            const test::ProcessResult spoiled =
                test::run("python3", {"-c", kSemaphoreSpoiler, file, kind});
            ASSERT_EQ(spoiled.exitCode, 0) << spoiled.err.constData();

            Child process([&] {
                EXPECT_EQ(get("old"), kind);
                set("new", kind);
                flush();
            });
            EXPECT_TRUE(process.succeeds());
            EXPECT_EQ(stored(), QVariantMap({{"old", kind}, {"new", kind}}));
            EXPECT_EQ(freeSlots(name), name == names[0] ? 1 : 50);
        }
    }
}

// Each process opens a semaphore's name once, and looks at what it opened: a good file and an
// empty one swapped at the name by rename() may cost a sync, never the process.
TEST_F(CacheFiles, ASemaphoreSwappedForAnEmptyFileUnderProcessesKillsNone)
{
    constexpr int kProcesses = 20;
    constexpr int kSwaps = 20'000;
    setInAnotherProcess({{"old", 1}});
    const QByteArray file = "/dev/shm/sem." + readerSemaphore().mid(1);
    const QByteArray good = test::readFile(file);
    ASSERT_EQ(good.size(), 32);
    const QString stop = test::homePath("stop");

    std::list<Child> processes;
    for (int process = 0; process < kProcesses; ++process) {
        processes.emplace_back([&, process] {
            for (int round = 0; !QFile::exists(stop); ++round) {
                set(QString::number(process), round);
                flush();
            }
        });
    }
    Child swapper([&] {
        const QByteArray swapped = file + ".swap";
        for (int swap = 0; swap < kSwaps; ++swap) {
            test::writeFile(swapped, swap % 2 ? good : QByteArray());
            ::rename(swapped, file);
        }
        test::writeFile(stop, "");
    });
    EXPECT_TRUE(swapper.succeeds());
    for (Child& process : processes)
        EXPECT_TRUE(process.succeeds());
    set("new", 2);
    flush();
    EXPECT_EQ(stored().value("new"), 2);
}

} // namespace
} // namespace crux::cache
