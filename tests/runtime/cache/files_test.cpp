#include "fixture.h"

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

} // namespace
} // namespace crux::cache
